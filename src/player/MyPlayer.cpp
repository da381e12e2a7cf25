// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/MyPlayer.h"

#include "engine/program/EngineLimits.h"
#include "engine/interfaces/IMediaStream.h"
#include "engine/com/WideString.h"
#include "model/core/StreamKind.h"
#include "model/resources/CommonResource.h"
#include "engine/render/FrameTime.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "player/ComponentFactory.h"
#include "player/FrameSink.h"
#include "player/IPlayerViewManager.h"
#include "player/PlayerSurface.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

// The format and rate the player's chains convert to.
constexpr int32_t kOutputChannels = 2;
constexpr int32_t kOutputSampleRate = 44100;
// The engine's frame grid: one frame in milliseconds and in seconds, and frames per second.
using render::kFrameMilliseconds;
constexpr double kFrameSeconds = kFrameMilliseconds / 1000.0;
constexpr double kVideoFrameRate = 1000.0 / kFrameMilliseconds;
// A play window shorter than this shows black.
constexpr double kShortestShownWindow = 0.1;
// How many of the streams given to addStream() are kept.
constexpr qsizetype kKeptStreams = 4;
// A position report outside the play segments further than this from the next one seeks.
constexpr double kSegmentJump = 1.0;

// trunc(seconds × 1000) kept inside the engine's time range (NaN counts as 0).
int64_t truncatedMilliseconds(double seconds)
{
    const double milliseconds = seconds * 1000.0;
    // NaN is caught first because std::clamp would pass it through, and converting NaN to an
    // integer is undefined.
    if (std::isnan(milliseconds))
        return 0;
    // Clamping comes before the cast, since a double outside the range of int64_t has no defined
    // conversion. The cast drops the fraction towards zero: 1.2345 s gives 1234.5 and then 1234.
    return static_cast<int64_t>(std::clamp(milliseconds, -double(engine::kMaxTime), double(engine::kMaxTime)));
}

NLERect nleRect(const QRect& rect)
{
    // Right and bottom are the edges just past the rectangle, which QRect::right() and bottom()
    // would give one less: x 10 with width 100 yields 110.
    return NLERect{rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()};
}

}  // namespace

// The player holds a raw pointer to this object as the user value of its reports, so
// releasePlayer() has to take the callback back before the object goes away.
MyPlayer::MyPlayer(QObject* parent)
    : QObject(parent), audioEffectStream_(std::make_unique<CAudioEffectStream>()),
      videoEffectStream_(std::make_unique<CVideoEffectStream>())
{
    // The pointer may stay null when creation fails. The other methods test for that:
    // getOriginLength() then gives 0 and isStop() is true.
    CoCreateInstance(CLSID_CMediaPlayer, IID_IMediaPlayer, pMediaPlayer_.putVoid());
    if (pMediaPlayer_)
        pMediaPlayer_->SetCallback(&PlayMsgCallback, this);
    audioEffectStream_->add(audioEffectStream_->volume, CLSID_CVolumeSetting);
    if (audioEffectStream_->add(audioEffectStream_->process, CLSID_CAudioProcess)) {
        audioEffectStream_->process->SetChannels(kOutputChannels);
        audioEffectStream_->process->SetSampleRate(kOutputSampleRate);
    }
    if (videoEffectStream_->add(videoEffectStream_->slider, CLSID_CVideoSlider))
        videoEffectStream_->slider->SetFrameRate(kVideoFrameRate);
    pPlayerInput_ = pMediaPlayer_.as<IAudioInput>();
}

MyPlayer::~MyPlayer()
{
    releasePlayer();
}

// --- Creation and views -------------------------------------------------------------------

uint32_t MyPlayer::createOriginPlayer(const QRect& rect, QWidget* view)
{
    ComPtr<IPlayerViewManager> manager;
    if (!pMediaPlayer_ || pMediaPlayer_->GetViewManager(manager.put()) != NLE_OK || !manager)
        return 0;
    // The old view and its id go before the new one is asked for, so a failed CreateView leaves no
    // view and id 0, matching the returned 0.
    pPlayerView_.reset();
    originIdVPView_ = 0;
    const NLERect frame = nleRect(rect);
    if (manager->CreateView(view, &frame, pPlayerView_.put()) != NLE_OK || !pPlayerView_)
        return 0;
    originIdVPView_ = pPlayerView_->GetId();
    pPlayerView_->SetHostView(view);
    pPlayerView_->SetRect(&frame);
    return originIdVPView_;
}

playback::PlayerSurface* MyPlayer::playerView(uint32_t viewId) const
{
    ComPtr<IPlayerViewManager> manager;
    if (!pMediaPlayer_ || pMediaPlayer_->GetViewManager(manager.put()) != NLE_OK || !manager)
        return nullptr;
    ComPtr<IPlayerView> view;
    manager->GetView(viewId, view.put());
    return view ? view->GetNativeView() : nullptr;
}

playback::PlayerSurface* MyPlayer::nativeView() const
{
    return pPlayerView_ ? pPlayerView_->GetNativeView() : nullptr;
}

void MyPlayer::setFrame(const QRect& rect)
{
    if (playback::PlayerSurface* view = pMediaPlayer_ ? nativeView() : nullptr)
        view->setFrame(rect);
}

void MyPlayer::fillBlack()
{
    if (playback::PlayerSurface* view = nativeView())
        view->fillBlack();
}

void MyPlayer::setCrop(bool crop)
{
    if (playback::PlayerSurface* view = nativeView())
        view->setCropMode(crop);
}

void MyPlayer::setPlayerCrop(int left, int top, int right, int bottom)
{
    if (playback::PlayerSurface* view = nativeView())
        view->setVideoCropRectValue(left, top, right, bottom);
}

// May run more than once: the destructor calls it again after an explicit call, and by then the
// pointers are null and the steps do nothing.
void MyPlayer::releasePlayer()
{
    // Cleared before the stop, so that an end report arriving meanwhile makes playerWillStop()
    // post no stop notification.
    _isPlay = false;
    if (pMediaPlayer_) {
        // No report runs once this returns, so the engine's threads no longer reach this object.
        pMediaPlayer_->SetCallback(nullptr, nullptr);
        if (isPlay() || isPause())
            pMediaPlayer_->Stop();
    }
    // The input and view interfaces were obtained through the player, so they are let go before
    // it.
    pPlayerInput_.reset();
    pPlayerView_.reset();
    _pictureStream.reset();
    audioEffectStream_.reset();
    videoEffectStream_.reset();
    pMediaPlayer_.reset();
    _streamArray.clear();
}

void MyPlayer::showFirstPictureFrom(MyPlayer& built)
{
    // Nothing is asked for once this surface has shown a picture of its own, or when there is no
    // stream or no player to render from.
    playback::PlayerSurface* surface = nativeView();
    if (!surface || surface->picturesShown() > 0 || !_pictureStream || !built.pMediaPlayer_)
        return;
    auto sink = std::make_shared<playback::FrameSink>(surface, [surface](const QImage& still) {
        // Tested again on delivery, because the still is made later and this player may have shown
        // a real picture by then, which the still must not replace.
        if (surface->picturesShown() == 0)
            surface->showPicture(still);
    });
    // Turns the widget's logical size into device pixels: 640 by 360 at ratio 2 asks for 1280 by
    // 720.
    sink->setPictureSize(surface->size() * surface->devicePixelRatio());
    built.pMediaPlayer_->RenderStill(_pictureStream.get(), _playBegin, sink);
}

// --- Streams ------------------------------------------------------------------------------

IMediaStream* MyPlayer::streamOf(const QVariantMap& resource, const QString& key)
{
    const auto holder = resource.value(key).value<std::shared_ptr<ComObject>>();
    return holder ? holder->pointerValueAs<IMediaStream>() : nullptr;
}

void MyPlayer::setResource(const QVariantMap& resource)
{
    // Set before setMediaStream(), which reads it to decide whether the picture goes through the
    // video effect chain. Both the stream kind and the resource type have to match.
    _enableVideoEffectStream =
        streamKindIn(resource, kStreamTypeKey) == StreamKind::Resource
        && fromStored<ResourceType>(resource.value(kResourceTypeKey).toInt()) == ResourceType::Video;
    // A negative length makes length() fall back on the streams' own length until setPlayTime(),
    // called within setMediaStream(), sets a window.
    _playLength = -1.0;
    setMediaStream({.video = streamOf(resource, kVideoStreamKey), .audio = streamOf(resource, kAudioStreamKey)});
    emit lengthChanged(length());
}

// Swaps streams in a fixed order: stop, detach the old sound and picture, attach the new ones,
// then open the play window over their whole length. Null for either leaves that side detached.
bool MyPlayer::setMediaStream(const Streams& streams)
{
    IMediaStream* const video = streams.video;
    IMediaStream* const audio = streams.audio;
    _isPlay = false;
    if (isPlay() || isPause())
        pMediaPlayer_->Stop();
    // Sound passes through the audio effect chain whenever there is one, whereas the picture below
    // does so only with _enableVideoEffectStream set.
    const ComPtr<IMediaStream> sound =
        audio && audioEffectStream_ ? audioEffectStream_->getStream(audio) : ComPtr<IMediaStream>(audio);
    if (pPlayerInput_)
        pPlayerInput_->SetInput(nullptr);
    if (pPlayerView_)
        pPlayerView_->AttachStream(IPlayerView::kPictureStream, nullptr);
    if (pPlayerInput_)
        pPlayerInput_->SetInput(sound.get());
    // Lets a later setAudioStreamNULL() take effect again, as it returns early while this flag is
    // set.
    _isAudioNULL = false;
    const ComPtr<IMediaStream> picture = video && _enableVideoEffectStream && videoEffectStream_
                                             ? videoEffectStream_->getStream(video)
                                             : ComPtr<IMediaStream>(video);
    if (pPlayerView_)
        pPlayerView_->AttachStream(IPlayerView::kPictureStream, picture.get());
    // Kept so that showFirstPictureFrom() can ask another player for a still of exactly this
    // stream, effect chain included.
    _pictureStream = picture;
    if (!video)
        setBlackFrame(true);
    // Has to follow the attaching, because the length asked of the player is that of the streams
    // it has just been given.
    setPlayTime(0, getOriginLength());
    return true;
}

void MyPlayer::setNULLStream()
{
    setMediaStream({});
}

void MyPlayer::setAudioStreamNULL()
{
    if (_isAudioNULL)
        return;
    // Playing ends before the input is taken away. The flag set below makes repeated calls do
    // nothing until setMediaStream() clears it.
    stop();
    if (pPlayerInput_)
        pPlayerInput_->SetInput(nullptr);
    _isAudioNULL = true;
}

void MyPlayer::addStream(IMediaStream* stream)
{
    if (!stream)
        return;
    _streamArray.append(ComObject::comObjectWithPointer(stream));
    // Adding a fifth stream drops the oldest.
    while (_streamArray.size() > kKeptStreams)
        _streamArray.removeFirst();
}

// --- Transport ----------------------------------------------------------------------------

void MyPlayer::play()
{
    // A playing or paused player is stopped first, so this starts anew; continuing from a pause is
    // the job of resume().
    if (!isStop())
        stop();
    if (pMediaPlayer_)
        pMediaPlayer_->Play();
    // Stays set through pause(). It is cleared by stop(), a change of streams, releasePlayer() or
    // the end of the stream, where playerWillStop() reads it.
    _isPlay = true;
}

void MyPlayer::playInStep(double time, int64_t momentUs)
{
    if (pMediaPlayer_)
        pMediaPlayer_->PlayInStep(time, momentUs);
    _isPlay = true;
}

std::optional<double> MyPlayer::positionAt(int64_t momentUs) const
{
    double seconds = 0;
    if (!pMediaPlayer_ || pMediaPlayer_->GetPositionAt(momentUs, &seconds) != NLE_OK)
        return std::nullopt;
    return seconds;
}

void MyPlayer::pause()
{
    if (pMediaPlayer_)
        pMediaPlayer_->Pause();
    // The engine has reported the frame it shows last: on the main thread it is signalled at
    // once, so that whatever runs next (an editor opened right after the pause) finds the
    // position there, not where the reports still queued for the main thread left it.
    if (platform::isMainThread())
        progressTimeDidChanged();
    else
        postProgressTimeDidChanged();
}

void MyPlayer::resume()
{
    if (isPause())
        pMediaPlayer_->Resume();
}

void MyPlayer::stop()
{
    // Cleared ahead of the engine's stop, so an explicit stop posts no kPlayerDidStopKey
    // notification; that one tells of playing that ran to its end.
    _isPlay = false;
    if (isPlay() || isPause())
        pMediaPlayer_->Stop();
    postProgressTimeDidChanged();
}

void MyPlayer::seek(double time)
{
    // Raised before the engine is called, since its reports can arrive on other threads meanwhile;
    // setPlaySegmentTime() uses it to drop a stale report of 0.
    _isSeek = true;
    if (time == 0)
        WriteLog(QStringLiteral("seek to 0"));
    // The engine first: a report of an earlier picture it is sending meanwhile lands before
    // the new position, never after it, and the engine sends none once it has taken the seek.
    if (pMediaPlayer_)
        pMediaPlayer_->Seek(std::min(time, length()), _accurate);
    // Stored as given, not rounded to a frame; the next report brings it onto the grid. With a
    // window of 10 s, seek(12) sends 10 to the engine and leaves 10 here.
    progress_ = time;
    checkAndFixProgress();  // a seek outside the window shows its nearest end
    // A stopped player is started and paused at once, so that it ends up paused at the sought
    // position. pause() also signals the new progress.
    if (isStop()) {
        play();
        pause();
    }
}

void MyPlayer::backward()
{
    pause();
    // progress() is read after pause(), whose last report may have moved it. Within the first
    // frame the result is held at 0.
    if (pMediaPlayer_)
        pMediaPlayer_->Seek(std::max(0.0, progress() - kFrameSeconds), _accurate);
}

void MyPlayer::forward()
{
    pause();
    if (pMediaPlayer_)
        pMediaPlayer_->StepForward();
}

void MyPlayer::stopToFirstFrame()
{
    pause();
    seek(0);
    _fakeStop = true;
}

void MyPlayer::stopToBlackFrame()
{
    // Moves only the reported position and blackens the surface; the engine is neither stopped nor
    // sought here.
    setProgressTime(0);
    setBlackFrame(true);
}

void MyPlayer::update()
{
    // While playing, new frames reach the surface anyway, so a redraw is asked for only otherwise.
    if (!_disableUpdatePlayer && pMediaPlayer_ && !isPlay())
        pMediaPlayer_->Redraw(IMediaPlayer::kRedrawCurrentFrame);
}

bool MyPlayer::isPlay() const
{
    return playStatus() == IMediaPlayer::Playing;
}

bool MyPlayer::isPause() const
{
    return playStatus() == IMediaPlayer::Paused;
}

bool MyPlayer::isStop() const
{
    return !pMediaPlayer_ || playStatus() == IMediaPlayer::Stopped;
}

// Several methods use the player after testing only isPlay() or isPause(), so the -1 given without
// a player must differ from every engine state.
int MyPlayer::playStatus() const
{
    return pMediaPlayer_ ? pMediaPlayer_->GetState() : -1;
}

// --- Play window and position -----------------------------------------------------------

void MyPlayer::setPlayTime(double begin, double length)
{
    if (pMediaPlayer_)
        pMediaPlayer_->SetPlayWindow(begin, length);
    // Both fields are stored before the signal and the black check, because length() and
    // setBlackFrame() read _playLength.
    _playBegin = begin;
    _playLength = length;
    emit lengthChanged(this->length());
    setBlackFrame(false);
}

double MyPlayer::length() const
{
    // One read serves both the test and the result. Zero is a real, empty window; only a negative
    // value means the whole streams.
    const double window = _playLength;
    return window >= 0 ? window : getOriginLength();
}

double MyPlayer::getOriginLength() const
{
    return pMediaPlayer_ ? pMediaPlayer_->GetLength() : 0.0;
}

int64_t MyPlayer::adjustValueToFrameNumber(int64_t milliseconds)
{
    // Rounds to the nearest frame, half a frame going up: were a frame 40 ms, 1019 would give 1000
    // and 1020 would give 1040. A negative remainder never reaches the half, so negative times go
    // towards zero.
    const int64_t remainder = milliseconds % kFrameMilliseconds;
    return milliseconds - remainder + (remainder >= kFrameMilliseconds / 2 ? kFrameMilliseconds : 0);
}

void MyPlayer::checkAndFixProgress()
{
    // Keeps the position between 0 and length(); with nothing to play the length is 0, and every
    // position falls to 0.
    const double limit = length();
    if (progress_ > limit)
        progress_ = limit;
    if (progress_ < 0)
        progress_ = 0.0;
}

void MyPlayer::setProgress(double time)
{
    // A negative time is ignored once playing has moved on, and otherwise ends as 0. Unlike
    // setProgressTime(), this method signals nothing.
    if (time < 0 && progress_ > 0)
        return;
    progress_ = double(adjustValueToFrameNumber(truncatedMilliseconds(time))) / 1000.0;
    checkAndFixProgress();
}

void MyPlayer::setProgressTime(double time)
{
    if (time < 0) {
        // A negative time resets the position only within the first frame; further on it is
        // dropped without a signal.
        if (progress_ > kFrameSeconds)
            return;
        progress_ = 0.0;
    } else {
        progress_ = double(adjustValueToFrameNumber(truncatedMilliseconds(time))) / 1000.0;
    }
    checkAndFixProgress();
    postProgressTimeDidChanged();
}

void MyPlayer::postProgressTimeDidChanged()
{
    // The guarded pointer turns null if the player is destroyed before the main thread gets here.
    // No time is carried along, so calls queued together signal the value progress_ has when they
    // run.
    platform::postToMainThread([player = QPointer(this)] {
        if (player)
            player->progressTimeDidChanged();
    });
}

void MyPlayer::progressTimeDidChanged()
{
    if (!_disableUpdatePlayer)
        emit progressChanged(progress_);
}

void MyPlayer::setPlaySegmentTime(double time)
{
    if (_isSeek && progress_ > 0 && time == 0)
        return;  // the engine's stale report right after a seek
    // Reached only by an accepted report; a dropped one leaves the flag up, so further zeros are
    // dropped too until another time comes.
    _isSeek = false;
    adjustTimeInSegmentArray(time);
    setProgressTime(time);
}

void MyPlayer::adjustTimeInSegmentArray(double time)
{
    // Works on a copy, so the mutex is not held during the seek below. The list is flat, begin and
    // end by turns.
    const QList<double> segments = playSegmentArray();
    if (segments.isEmpty())
        return;
    // Both ends count as inside. The bound i + 1 skips a last entry that has no partner.
    for (qsizetype i = 0; i + 1 < segments.size(); i += 2) {
        if (segments[i] <= time && time <= segments[i + 1])
            return;
    }
    // Looks for the smallest entry after the time and falls back on the first. With 2, 4, 8, 10, a
    // report of 5 seeks to 8 and one of 11 goes back to 2.
    double next = segments.first();
    bool later = false;
    for (double entry : segments) {
        if (entry > time && (!later || entry < next)) {
            next = entry;
            later = true;
        }
    }
    // Short gaps are played through: with a segment beginning at 8, a report of 7.5 is only 0.5
    // away and causes no seek.
    if (std::abs(time - next) > kSegmentJump)
        seek(next);
}

QList<double> MyPlayer::playSegmentArray() const
{
    std::lock_guard guard(_segmentMutex);
    return _playSegmentArray;
}

void MyPlayer::setPlaySegmentArray(const QList<double>& segments)
{
    std::lock_guard guard(_segmentMutex);
    _playSegmentArray = segments;
}

void MyPlayer::setBlackFrame(bool black)
{
    // A short window stays black even when the caller passes false, as setPlayTime() does. An
    // unset length of -1 counts as short too.
    black = black || _playLength < kShortestShownWindow;
    if (black)
        fillBlack();
    if (playback::PlayerSurface* view = nativeView())
        view->setBlackFrame(black);
}

int MyPlayer::volume() const
{
    return audioEffectStream_ && audioEffectStream_->volume ? audioEffectStream_->volume->GetVolume() : 0;
}

void MyPlayer::setVolume(int volume)
{
    if (audioEffectStream_ && audioEffectStream_->volume)
        audioEffectStream_->volume->SetVolume(volume);
}

int32_t MyPlayer::snapshot(const QString& path)
{
    if (!pMediaPlayer_)
        return NLE_FAIL;
    static constexpr NLESnapshotParams kParameters{{0, 0, 0, 1, 0, 2}};
    // Held in a local so that the characters behind c_str() live until the call returns.
    const std::wstring widePath = getWCharString(path);
    return pMediaPlayer_->Snapshot(&kParameters, widePath.c_str());
}

int32_t MyPlayer::saveFullPicture(const QString& path, std::function<void(int32_t)> done)
{
    // Without a player the failure is only returned; `done` is never called.
    if (!pMediaPlayer_)
        return NLE_FAIL;
    const std::wstring widePath = getWCharString(path);
    return pMediaPlayer_->SaveFullPicture(widePath.c_str(), std::move(done));
}

void MyPlayer::disablePlayerCallBack(bool off)
{
    // While off, neither positions nor the end of the stream reach this object, so progress_ no
    // longer follows the playing and playerWillStop() is not run.
    if (pMediaPlayer_)
        pMediaPlayer_->SetCallback(off ? nullptr : &PlayMsgCallback, this);
}

void MyPlayer::playerWillStop()
{
    // Posted because this runs on the thread that reports the end. It sets the position to 0
    // without seeking the engine, and is left out for a window of one frame or less.
    if (_autoSeekTo0 && length() > kFrameSeconds)
        platform::postToMainThread([player = QPointer(this)] {
            if (player)
                player->setProgressTime(0);
        });
    WriteLog(QStringLiteral("_isPlay %1").arg(int(_isPlay.load())));
    // Reading and clearing in one step lets each start give at most one notification, even if ends
    // are reported twice.
    if (_isPlay.exchange(false))
        platform::NotificationCenter::defaultCenter().postNotificationNameOnMainThread(
            kPlayerDidStopKey, platform::notificationObject(this), {}, false);
}

// Entry point for the engine's reports, which may come on its own threads; `user` is the player
// registered with SetCallback. Other messages are ignored, and the result is 0 in every case.
int32_t PlayMsgCallback(void* user, uint32_t message, uint32_t first, intptr_t second)
{
    auto* player = static_cast<MyPlayer*>(user);
    if (!player || message != kPlayerMessage)
        return 0;
    // The position is copied out during the call, and the pointer is not kept afterwards.
    if (first == kPlayerPositionReport && second) {
        // NOLINTNEXTLINE(performance-no-int-to-ptr): the report's value is a pointer to the position
        player->setPlaySegmentTime(*reinterpret_cast<const double*>(second));
    } else if (first == kPlayerEndOfStream) {
        // Without the return to 0, the position is set to the very end of the window before the
        // stop is announced.
        if (!player->autoSeekTo0())
            player->setPlaySegmentTime(player->length());
        player->playerWillStop();
    }
    return 0;
}
