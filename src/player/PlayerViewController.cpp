// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/PlayerViewController.h"

#include "engine/com/TimeString.h"
#include "engine/interfaces/IMediaStream.h"
#include "engine/interfaces/IStreamInfo.h"
#include "engine/program/MediaStream.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "model/project/CommonTimeline.h"
#include "platform/Bundle.h"
#include "platform/DialogService.h"
#include "player/CustomPlayerProgressTimeField.h"
#include "player/FullScreenControlView.h"
#include "player/MyMusicImageView.h"
#include "player/MyPlayer.h"
#include "player/PlayerBackgroundView.h"
#include "player/PlayerBkgImageView.h"
#include "player/PlayerProgressView.h"
#include "player/PlayerSlices.h"
#include "player/PlayerViewControllerDelegate.h"
#include "player/SnapshotFiles.h"
#include "toolkit/ImageButton.h"

#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using platform::LocalizedString;

namespace {

// Shortest window that plays; a frame; how close the player must come to a dragged knob.
constexpr double kShortestPlayable = 0.04;
constexpr double kFrame = 0.04;
// Next is enabled while at least this much is left: in a 10 s window it is on at 9.97 s and off at
// 9.99 s.
constexpr double kHalfFrame = 0.02;
constexpr double kDragCaughtUp = 0.25;
// A begin the engine takes as "from the start" for a window over the whole stream.
constexpr double kWholeStreamBegin = 0.0001;
// After a drag ends: the first check, the pause between checks and how many pauses at most.
constexpr int kDragEndDelayMs = 100;
constexpr int kDragEndPollMs = 25;
// Together with the first delay the wait after a drag is at most about 100 + 41 × 25 = 1125 ms.
constexpr int kDragEndPolls = 41;
constexpr int kFullScreenBarCheckMs = 1000;
constexpr int kBarHeight = 36;
constexpr int kButtonSide = 32;

// The result is empty for a null stream, so callers test the pointer before they use it.
ComPtr<IStreamInfo> infoOf(IMediaStream* stream)
{
    ComPtr<IStreamInfo> info;
    if (stream)
        stream->GetStreamInfo(info.put());
    return info;
}

// Seconds to whole milliseconds, truncated; 0 for a value that is not finite.
qint64 milliseconds(double seconds)
{
    const double value = std::trunc(seconds * 1000);
    return std::isfinite(value) ? static_cast<qint64>(value) : 0;
}

// Cuts each of the four values toward zero on its own: a fitted width of 481.78 becomes 481, so
// rounding does not widen the picture beyond its area.
QRect truncated(const QRectF& rect)
{
    return QRect(int(rect.x()), int(rect.y()), int(rect.width()), int(rect.height()));
}

ImageButton* transportButton(QWidget* parent, const char* name)
{
    auto* button = new ImageButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(kButtonSide, kButtonSide);
    // The keys belong to the player view.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The button's pictures: `prefix`_normal, _down while pressed, _unable while disabled.
void setButtonPictures(ImageButton* button, const QString& prefix)
{
    // Each button asks for its slices itself, because they are rendered for that widget's device
    // pixel ratio.
    const auto slice = [button, &prefix](const char* state) {
        return PlayerSlices::slice(*button, prefix + QLatin1String(state));
    };
    button->setImage(slice("_normal"));
    button->setAlternateImage(slice("_down"));
    button->setDisabledImage(slice("_unable"));
}

// True when `a` and `b` show the same: the same stream, or the same kind of stream of one
// program's whole timeline. The program hands out a new stream on every ask and each follows
// every edit, so the timeline asked for again after an edit (the timeline does after every
// change of its length, and on many seeks) keeps the player's streams and the graph it built.
bool isSameStream(IMediaStream* a, IMediaStream* b)
{
    // Two null pointers count as the same too, so two resources without sound agree on their
    // audio.
    if (a == b)
        return true;
    const auto* first = dynamic_cast<const engine::MediaStream*>(a);
    const auto* second = dynamic_cast<const engine::MediaStream*>(b);
    // The program must not be null: otherwise two streams that belong to no program would pass as
    // the same one. If just one of the two streams is null or of another class, its cast gives
    // null and the answer is false.
    return first && second && first->program() && first->program() == second->program()
           && first->kind() == second->kind();
}
}  // namespace

// The order matters: the views come first because the player puts its picture into _playerView,
// and the player must exist before the sliders get their delegate, since setDelegate() asks this
// object for a length at once. The last calls bring buttons and picture frame to the state of a
// player without streams.
PlayerViewController::PlayerViewController(QWidget* parent) : QWidget(parent), _player(std::make_unique<MyPlayer>())
{
    buildViews();
    _player->setAccurate(false);
    _player->createOriginPlayer(_playerView->rect(), _playerView);
    _playerView->setDelegate(this);
    _playerView->setNeedFullScreenMode(true);
    _progressBar->setDelegate(this);
    _fullProgressBar->setDelegate(this);

    _loadTimer.setSingleShot(true);
    // Qt's default timer may be off by up to 5 percent; the delay between loads should be kept
    // more exactly.
    _loadTimer.setTimerType(Qt::PreciseTimer);
    connect(&_loadTimer, &QTimer::timeout, this, &PlayerViewController::setPlayerResourceDelay);
    _fullScreenBarTimer.setInterval(kFullScreenBarCheckMs);
    connect(&_fullScreenBarTimer, &QTimer::timeout, this, &PlayerViewController::updateFullScreenControllerView);
    _dragEndTimer.setSingleShot(true);
    connect(&_dragEndTimer, &QTimer::timeout, this, &PlayerViewController::sliderBarDidEndDrag);

    addPlayerProgressObserver();
    updateBtnState();
    updatePlayViewFrame();
}

// Leaving full screen comes first, because it calls back into this object and needs the views and
// the player alive. The waiting request and the observers go next, so that nothing the player
// reports while it loses its streams and is released leads back into the half-destroyed
// controller.
PlayerViewController::~PlayerViewController()
{
    _playerView->playerExitFullScreenMode();
    cancelPlayerResource();
    removePlayerProgressObserver();
    _player->setNULLStream();
    _player->releasePlayer();
}

// --- Views --------------------------------------------------------------------------------

void PlayerViewController::buildViews()
{
    _playerScrollView = new QScrollArea;
    _playerScrollView->setFrameShape(QFrame::NoFrame);
    _playerScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _playerScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The main window may give the preview no room at all; the picture keeps its last size then.
    _playerScrollView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    _documentView = new QWidget;
    // Around a cover the pane is the player view's grey.
    _documentView->setAutoFillBackground(true);
    QPalette grey = _documentView->palette();
    grey.setColor(QPalette::Window, PlayerBackgroundView::kBackgroundColor);
    _documentView->setPalette(grey);
    _playerScrollView->setWidget(_documentView);
    // The viewport's size, not the scroll area's, is the room the picture has, so its resize
    // events are the ones watched in eventFilter().
    _playerScrollView->viewport()->installEventFilter(this);
    // Siblings stack in the order they are made: this fill at the bottom, then the picture, then
    // the cover for sound without video.
    _backgroundImageView = new PlayerBkgImageView(_documentView);
    _playerView = new PlayerBackgroundView(_documentView);
    _myMusicImageView = new MyMusicImageView(_documentView);
    _myMusicImageView->hide();
    _playerView->setObjectName(QStringLiteral("playerView"));
    _myMusicImageView->setObjectName(QStringLiteral("musicImage"));

    // Made without a parent; the layout at the end of this method gives it to the controller.
    auto* bar = new FullScreenControlView;
    _btnForBack = transportButton(bar, "btnForBack");
    _btnForPlay = transportButton(bar, "btnForPlay");
    _btnForNext = transportButton(bar, "btnForNext");
    _lblForLostTime = new CustomPlayerProgressTimeField(bar);
    _lblForLostTime->setObjectName(QStringLiteral("lblForLostTime"));
    _progressBar = new PlayerProgressView(bar);
    _progressBar->setObjectName(QStringLiteral("progressBar"));
    _lblForLeftTime = new CustomPlayerProgressTimeField(bar);
    _lblForLeftTime->setObjectName(QStringLiteral("lblForLeftTime"));
    _btnForSnapshot = transportButton(bar, "btnForSnapshot");
    _btnForFullscreen = transportButton(bar, "btnForFullscreen");
    _transportBar = transportRow(bar, _btnForBack, _btnForPlay, _btnForNext, _lblForLostTime, _progressBar,
                                 _lblForLeftTime, _btnForSnapshot, _btnForFullscreen);

    _fullscreenControllerView = new FullScreenControlView;
    fullPreFrameBtn_ = transportButton(_fullscreenControllerView, "fullPreFrameBtn");
    fullPlayBtn_ = transportButton(_fullscreenControllerView, "fullPlayBtn");
    fullNextFrameBtn_ = transportButton(_fullscreenControllerView, "fullNextFrameBtn");
    fullLostTimeTxt_ = new CustomPlayerProgressTimeField(_fullscreenControllerView);
    _fullProgressBar = new PlayerProgressView(_fullscreenControllerView);
    _fullProgressBar->setObjectName(QStringLiteral("fullProgressBar"));
    fullAllTimeTxt_ = new CustomPlayerProgressTimeField(_fullscreenControllerView);
    fullSnapshotBtn_ = transportButton(_fullscreenControllerView, "fullSnapshotBtn");
    fullScreenBtn_ = transportButton(_fullscreenControllerView, "fullScreenBtn");
    transportRow(_fullscreenControllerView, fullPreFrameBtn_, fullPlayBtn_, fullNextFrameBtn_, fullLostTimeTxt_,
                 _fullProgressBar, fullAllTimeTxt_, fullSnapshotBtn_, fullScreenBtn_);
    _fullscreenControllerView->setFixedSize(640, kBarHeight);
    // Until full screen the bar is a hidden child of the controller.
    // showFullScreenControllerView() moves it into the player view and
    // hideFullScreenControllerView() brings it back.
    _fullscreenControllerView->setParent(this);
    _fullscreenControllerView->hide();

    // Hands the clicked button to the handler as its sender; back() and next() need it to tell the
    // window's buttons from the full screen ones and from the keys.
    const auto action = [this](ImageButton* button, void (PlayerViewController::*handler)(QObject*)) {
        connect(button, &QAbstractButton::clicked, this, [this, button, handler] { (this->*handler)(button); });
    };
    for (ImageButton* button : {_btnForPlay, fullPlayBtn_})
        action(button, &PlayerViewController::play);
    for (ImageButton* button : {_btnForBack, fullPreFrameBtn_})
        action(button, &PlayerViewController::back);
    for (ImageButton* button : {_btnForNext, fullNextFrameBtn_})
        action(button, &PlayerViewController::next);
    for (ImageButton* button : {_btnForSnapshot, fullSnapshotBtn_})
        action(button, &PlayerViewController::snapshot);
    // These two are not a pair with one handler like the others: the window's button enters full
    // screen and the bar's button leaves it.
    action(_btnForFullscreen, &PlayerViewController::fullscreen);
    action(fullScreenBtn_, &PlayerViewController::exitscreen);
    nameForAssistiveTools();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // With stretch 1 the picture takes all the height that the fixed transport bar leaves.
    layout->addWidget(_playerScrollView, 1);
    layout->addWidget(bar);
}

// The names screen readers read for the sliders and the two time labels, whose own text is
// the time.
void PlayerViewController::nameForAssistiveTools()
{
    for (PlayerProgressView* slider : {_progressBar, _fullProgressBar})
        slider->setAccessibleName(LocalizedString(QStringLiteral("Playback Position")));
    for (QLabel* label : {_lblForLostTime, fullLostTimeTxt_})
        label->setAccessibleDescription(LocalizedString(QStringLiteral("Elapsed Time")));
    for (QLabel* label : {_lblForLeftTime, fullAllTimeTxt_})
        label->setAccessibleDescription(LocalizedString(QStringLiteral("Total Time")));
    _playerView->setAccessibleName(LocalizedString(QStringLiteral("Preview")));
}

// Both transport bars get their layout here, so the window and full screen show the controls in
// the same order. The slider alone has a stretch factor and takes up the width that is left; the
// bar becomes the owner of the layout.
QWidget* PlayerViewController::transportRow(QWidget* bar, ImageButton* back, ImageButton* play, ImageButton* next,
                                            QWidget* lost, PlayerProgressView* slider, QWidget* all,
                                            ImageButton* snapshot, ImageButton* screen)
{
    bar->setFixedHeight(kBarHeight);
    slider->setFixedHeight(kBarHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(4);
    for (QWidget* widget : {static_cast<QWidget*>(back), static_cast<QWidget*>(play), static_cast<QWidget*>(next)})
        row->addWidget(widget);
    row->addSpacing(8);
    row->addWidget(lost);
    row->addWidget(slider, 1);
    row->addWidget(all);
    row->addSpacing(8);
    row->addWidget(snapshot);
    row->addWidget(screen);
    return bar;
}

// In full screen the player view is a window of its own, and sizing it to the pane would shrink it
// there. Resizes of the pane are therefore skipped during that time, and playerFullScreenChange()
// catches up on leaving. The event is passed on in either case, so the scroll area still handles
// its own resize.
bool PlayerViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _playerScrollView->viewport() && event->type() == QEvent::Resize
        && !_playerView->isInFullScreenMode())
        changePlayerViewFrame(_playerScrollView->viewport()->size());
    return QWidget::eventFilter(watched, event);
}

// The permission works in two places: the view's double click and the full screen button, which
// updateBtnState() sets again.
void PlayerViewController::setAllowFullScreen(bool allow)
{
    _allowFullScreen = allow;
    _playerView->setNeedFullScreenMode(allow);
    updateBtnState();
}

// --- Loading ------------------------------------------------------------------------------

void PlayerViewController::setPlayerResource(const QVariantMap& resource, const PlayWindow& window)
{
    // A resource with neither stream is ignored entirely, which also leaves a request that is
    // already waiting untouched.
    if (!MyPlayer::streamOf(resource, kVideoStreamKey) && !MyPlayer::streamOf(resource, kAudioStreamKey))
        return;
    // Requests for other streams keep coming: a load has just been made, or a delayed one waits.
    // A request for the streams shown (a seek in them, the picture after an edit) builds no
    // graph and never waits.
    const bool merging = !isSamePlayResource(resource, _playResource)
                         && ((_sinceLastLoad.isValid() && _sinceLastLoad.elapsed() < kLoadDelayMs)
                             || (_loadTimer.isActive() && _loadTimer.interval() > 0));
    // Comes after the merging decision, because that looks at the timer being stopped here. The
    // older request is dropped, so of several quick ones the last is loaded.
    cancelPlayerResource();
    _prePlayResourceDic = resource;
    // The window travels in the same map as the streams; setPlayerResourceDelay() reads these four
    // keys back.
    _prePlayResourceDic.insert(QStringLiteral("begin"), window.begin);
    _prePlayResourceDic.insert(QStringLiteral("length"), window.length);
    _prePlayResourceDic.insert(QStringLiteral("seek"), window.seek);
    _prePlayResourceDic.insert(QStringLiteral("play"), window.autoPlay);
    // Even with 0 the load runs from the event loop and not inside this call, so several requests
    // made in one go still lead to a single load.
    _loadTimer.start(merging ? kLoadDelayMs : 0);
}

// Stores the request the usual way, so the same checks apply, and then loads within this call
// instead of waiting for the timer.
void PlayerViewController::loadPlayerResourceNow(const QVariantMap& resource, const PlayWindow& window)
{
    setPlayerResource(resource, window);
    if (!hasPendingResource())
        return;
    _loadTimer.stop();
    setPlayerResourceDelay();
}

void PlayerViewController::cancelPlayerResource()
{
    _loadTimer.stop();
    _prePlayResourceDic.clear();
}

// Carries out the waiting request: chooses picture or cover, gives the player new streams only if
// they differ, sets the window, seeks, and then plays or pauses. Player callbacks and observers
// are off meanwhile, so the steps in between do not move the sliders or labels; at the end
// everything is brought up to date once.
void PlayerViewController::setPlayerResourceDelay()
{
    // Emptying the member first means that a request made from a callback during the load is kept
    // and not wiped out afterwards.
    const QVariantMap request = std::exchange(_prePlayResourceDic, {});
    _sinceLastLoad.start();
    const bool video = MyPlayer::streamOf(request, kVideoStreamKey) != nullptr;
    _playerView->setVisible(video);
    _myMusicImageView->setVisible(!video);

    _player->disablePlayerCallBack(true);
    double begin = request.value(QStringLiteral("begin")).toDouble();
    double length = request.value(QStringLiteral("length")).toDouble();
    const double seek = request.value(QStringLiteral("seek")).toDouble();
    const bool autoPlay = request.value(QStringLiteral("play")).toBool();
    removePlayerProgressObserver();

    if (_delegate)
        _delegate->playerOfPlayerViewControllerIsUsed(this);
    _player->pause();
    // Must come before the comparison of the resources: when the streams stay the same,
    // setResource() is not called below, and audio that had been taken away would stay away.
    disableAudioStream(false);
    const bool replace = !isSamePlayResource(request, _playResource);
    if (replace) {
        _playResource = request;
        _player->setResource(request);
    }
    // A negative length asks for everything the streams have.
    if (length < 0)
        length = getLengthFromStreams(request);
    // A 10 s stream asked for with begin 0 and length 10 is set as begin 0.0001 and length 10; a
    // window of 5 s in it keeps its begin of 0.
    if (begin < kWholeStreamBegin && _player->getOriginLength() == length)
        begin = kWholeStreamBegin;
    _player->setPlayTime(begin, length);
    // A seek to 12 s in a window of 10 s goes to 10 s, and a negative one goes to 0.
    const double shown = std::min(std::max(seek, 0.0), length);
    // A window shorter than one frame, an empty one included, has no picture to seek to and shows
    // black.
    if (length < kShortestPlayable) {
        _player->stopToBlackFrame();
    } else {
        _player->seek(shown);
        if (seek > kFrame)
            _player->setFakeStop(false);
        // A paused player has to be resumed and a stopped one started; one that is already playing
        // needs neither call.
        if (!autoPlay)
            _player->pause();
        else if (_player->isPause())
            _player->resume();
        else if (_player->isStop())
            _player->play();
    }

    // Callbacks go on again before the refresh, and the observers only after it, so the refresh
    // reads the player's final state.
    _player->disablePlayerCallBack(false);
    updatePlayerPosAndLength();
    updateBtnState();
    addPlayerProgressObserver();
    // No slider caused this change, hence the null sender. The call announces the new position
    // even if the player itself reports no progress, as when it is paused.
    customSliderBarChangePosValueWhenPlay(nullptr, milliseconds(shown));
    // The flag tells listeners whether the streams were replaced or only the window and position
    // moved.
    emit resourceLoaded(replace);
}

// Only the two streams count; the begin, length, seek and play entries may differ. That lets a
// seek within the shown streams keep the player's graph.
bool PlayerViewController::isSamePlayResource(const QVariantMap& a, const QVariantMap& b)
{
    return isSameStream(MyPlayer::streamOf(a, kVideoStreamKey), MyPlayer::streamOf(b, kVideoStreamKey))
           && isSameStream(MyPlayer::streamOf(a, kAudioStreamKey), MyPlayer::streamOf(b, kAudioStreamKey));
}

// The longer of the two streams decides. With 250 frames at 25 per second the format gives 10 s;
// if the stream reports 9.8 s, the video counts as 9.8 s, and audio of 10.5 s makes the result
// 10.5 s. A missing stream counts as 0.
double PlayerViewController::getLengthFromStreams(const QVariantMap& resource)
{
    double video = 0;
    if (const ComPtr<IStreamInfo> info = infoOf(MyPlayer::streamOf(resource, kVideoStreamKey))) {
        // The frames of the format record, unless the stream says it is shorter; a record
        // without a frame rate gives the stream's own length.
        video = info->GetDuration();
        const NLEVideoFormat* format = info->GetVideoFormat();
        if (format && format->frameRate > 0)
            video = std::min(format->frameCount / format->frameRate, video);
    }
    double audio = 0;
    if (const ComPtr<IStreamInfo> info = infoOf(MyPlayer::streamOf(resource, kAudioStreamKey))) {
        const NLEAudioFormat* format = info->GetAudioFormat();
        // Unlike the video, the audio takes the format's duration as it is, without comparing it
        // to the stream's.
        audio = format ? format->duration : info->GetDuration();
    }
    return std::max(video, audio);
}

StreamKind PlayerViewController::currentPlayResourceType() const
{
    return streamKindIn(_playResource, kStreamTypeKey);
}

QVariantMap PlayerViewController::getPlayResourceFromTimeline()
{
    return CommonTimeline::defaultCommonTimeline().timelineStream();
}

// --- Following the player -----------------------------------------------------------------

void PlayerViewController::addPlayerProgressObserver()
{
    // Calling this twice would otherwise connect everything twice, and each progress report would
    // arrive double.
    removePlayerProgressObserver();
    _progressConnection =
        connect(_player.get(), &MyPlayer::progressChanged, this, &PlayerViewController::playerProgressChanged);
    _lengthConnection =
        connect(_player.get(), &MyPlayer::lengthChanged, this, &PlayerViewController::playerLengthChanged);
    // The notification is filtered by this controller's own player, so other players that stop do
    // not matter. The answer is queued, so that stopToFirstFrame() does not run inside the
    // player's own stop notification.
    _stopObserver = platform::NotificationCenter::defaultCenter().addObserver(
        kPlayerDidStopKey, platform::notificationObject(_player.get()),
        [this](const platform::Notification&) {
            if (_player->autoSeekTo0())
                QMetaObject::invokeMethod(this, &PlayerViewController::showFirstFrameAndStop, Qt::QueuedConnection);
        },
        this);
}

void PlayerViewController::removePlayerProgressObserver()
{
    disconnect(_progressConnection);
    disconnect(_lengthConnection);
    // The stored id is set to 0 as it is used, so a second removal does not name an observer that
    // is already gone.
    platform::NotificationCenter::defaultCenter().removeObserver(std::exchange(_stopObserver, 0));
}

// Both sliders are moved, also the one not visible, so the full screen bar shows the right place
// as soon as it appears.
void PlayerViewController::playerProgressChanged(double progress)
{
    for (PlayerProgressView* slider : {_progressBar, _fullProgressBar})
        slider->setPos(milliseconds(progress));
}

void PlayerViewController::playerLengthChanged(double length)
{
    // A length of 0 becomes 1 ms, the same lower limit that PlayerProgressView sets for itself.
    const qint64 shown = std::max<qint64>(milliseconds(length), 1);
    for (PlayerProgressView* slider : {_progressBar, _fullProgressBar})
        slider->setLength(shown);
}

// The player now stands still, so the play button needs its play picture again and back and next
// depend on the new position.
void PlayerViewController::showFirstFrameAndStop()
{
    _player->stopToFirstFrame();
    updateBtnImage();
    updateBtnEnable();
}

// --- Position -----------------------------------------------------------------------------

void PlayerViewController::seek(double time, bool autoPlay)
{
    // Only the lower end is limited here; the slider's handler limits the upper end before it
    // calls.
    _player->seek(std::max(0.0, time));
    if (autoPlay)
        _player->play();
    // While the player holds back its updates, the buttons are set on the next turn of the event
    // loop and not from the state in the middle of this call.
    if (_player->disableUpdatePlayer())
        QMetaObject::invokeMethod(this, &PlayerViewController::updateBtnEnable, Qt::QueuedConnection);
}

double PlayerViewController::length() const
{
    return _player->length();
}

double PlayerViewController::position() const
{
    // During a drag the player lags behind its seeks, so the place of the knob is given instead.
    return _isMouseDraged ? _dDragPosition : _player->progress();
}

QString PlayerViewController::lostTimeString() const
{
    return stringWithTime(lostTime());
}

QString PlayerViewController::allTimeString() const
{
    return stringWithTime(length());
}

// Reads the lengths and the label texts afresh from the current state. It sets no slider position,
// which makes it usable in the middle of a drag.
void PlayerViewController::updatePlayerPosAndLength()
{
    for (PlayerProgressView* slider : {_progressBar, _fullProgressBar})
        slider->delegateLengthChanged();
    for (CustomPlayerProgressTimeField* field : {_lblForLostTime, fullLostTimeTxt_})
        field->setText(lostTimeString());
    for (CustomPlayerProgressTimeField* field : {_lblForLeftTime, fullAllTimeTxt_})
        field->setText(allTimeString());
}

void PlayerViewController::customSliderBarChangePosValueWhenPlay(CustomSliderBar*, qint64 pos)
{
    postPosition(pos);
    updatePlayerPosAndLength();
    updateBtnState();
}

void PlayerViewController::postPosition(qint64 pos)
{
    // The position is rounded to the nearest 10 ms: 1234 becomes 1230 and 1235 becomes 1240. The
    // length is sent in whole seconds, cut off, so 12.9 s goes out as 12.
    notice::PlayerPosDidChanged.post(
        platform::notificationObject(this),
        {qint64(10 * std::trunc(pos / 10.0 + 0.5)), qint64(std::trunc(_player->length())), currentPlayResourceType()});
}

// --- Slider dragging ----------------------------------------------------------------------

void PlayerViewController::customSliderBarDragStateChanged(CustomSliderBar*, bool began, qint64 pos)
{
    if (_playResource.isEmpty())
        return;
    if (began) {
        _isMouseDraged = true;
        // Only a player that was playing is paused and marked, so the end of the drag does not
        // start one that the user had paused.
        if (_player->isPlay()) {
            _player->pause();
            _isPauseSeek = true;
        }
        return;
    }
    // A knob let go at 12500 ms gives 12.5 s. The inner maximum keeps the upper limit from falling
    // below 0, for which std::clamp is undefined.
    _dDragPosition = std::clamp(pos / 1000.0, 0.0, std::max(0.0, length()));
    if (_isPauseSeek)
        _player->resume();
    _isPauseSeek = false;
    _dragEndChecks = 0;
    // _isMouseDraged stays true for now: position() goes on answering with the drag's place until
    // sliderBarDidEndDrag() finds the player close enough.
    _dragEndTimer.start(kDragEndDelayMs);
}

void PlayerViewController::customSliderBarChangePosValue(CustomSliderBar*, qint64 pos)
{
    if (_playResource.isEmpty())
        return;
    _player->setFakeStop(false);
    const double time = std::clamp(pos / 1000.0, 0.0, std::max(0.0, length()));
    seek(time, false);
    // Stored before the labels are refreshed and kept after the drag, because
    // sliderBarDidEndDrag() measures the player's distance from it.
    _dDragPosition = time;
    updatePlayerPosAndLength();
}

void PlayerViewController::sliderBarDidEndDrag()
{
    // The labels follow the knob until the player has caught up with it (or about 1 s passed).
    if (std::abs(_player->progress() - _dDragPosition) > kDragCaughtUp && _dragEndChecks++ < kDragEndPolls) {
        // Let go at 12.5 s with the player at 12.0 s, the gap of 0.5 s leads to another wait; at
        // 12.3 s it is 0.2 s and the drag is over. The check counter rises only when the gap is
        // too large.
        _dragEndTimer.start(kDragEndPollMs);
        return;
    }
    _isMouseDraged = false;
    updatePlayerPosAndLength();
}

// --- Buttons ------------------------------------------------------------------------------

void PlayerViewController::updateBtnState()
{
    updateBtnEnable();
    updateBtnImage();
    updateBtnToolTip();
}

// Works from its arguments alone. For a 10 s video at position 0 everything but back is enabled,
// as long as full screen is allowed; back needs at least one frame before the position. A length
// of exactly 0.04 s does not count as playable and disables all five.
PlayerViewController::Enabling PlayerViewController::enablingFor(double length, double progress, bool hasVideo,
                                                                 bool allowFullScreen)
{
    const bool playable = length > kShortestPlayable;
    return {
        .play = playable,
        .next = playable && length - progress >= kHalfFrame,
        .back = progress >= kFrame && playable,
        .fullScreen = hasVideo && playable && allowFullScreen,
        .snapshot = hasVideo && playable,
    };
}

bool PlayerViewController::hasVideo() const
{
    return MyPlayer::streamOf(_playResource, kVideoStreamKey) != nullptr;
}

void PlayerViewController::updateBtnEnable()
{
    // Read once, so the enabling and the test for the start further down work with the same
    // position even if the player moves on.
    const double progress = _player->progress();
    const Enabling enabled = enablingFor(length(), progress, hasVideo(), _allowFullScreen);
    _btnForPlay->setEnabled(enabled.play);
    fullPlayBtn_->setEnabled(enabled.play);
    _btnForNext->setEnabled(enabled.next);
    fullNextFrameBtn_->setEnabled(enabled.next);
    // The full screen bar's own exit button is not set here, so a stream that allows no full
    // screen does not take away the way out.
    _btnForFullscreen->setEnabled(enabled.fullScreen);
    // While updates are paused at the start, the last two are left as they are.
    if (_player->disableUpdatePlayer() && progress == 0)
        return;
    _btnForBack->setEnabled(enabled.back);
    fullPreFrameBtn_->setEnabled(enabled.back);
    _btnForSnapshot->setEnabled(enabled.snapshot);
    fullSnapshotBtn_->setEnabled(enabled.snapshot);
}

void PlayerViewController::updateBtnImage()
{
    // The button shows what a click will do, so a playing player gets the pause picture.
    const QString play = _player->isPlay() ? QStringLiteral("player_PauseBtn") : QStringLiteral("player_PlayBtn");
    for (ImageButton* button : {_btnForPlay, fullPlayBtn_})
        setButtonPictures(button, play);
    for (ImageButton* button : {_btnForBack, fullPreFrameBtn_})
        setButtonPictures(button, QStringLiteral("player_PreFrameBtn"));
    for (ImageButton* button : {_btnForNext, fullNextFrameBtn_})
        setButtonPictures(button, QStringLiteral("player_NextFrameBtn"));
    for (ImageButton* button : {_btnForSnapshot, fullSnapshotBtn_})
        setButtonPictures(button, QStringLiteral("player_SnapshotBtn"));
    setButtonPictures(_btnForFullscreen, QStringLiteral("player_FullScreenBtn"));
    setButtonPictures(fullScreenBtn_, QStringLiteral("player_ExitFullScreenBtn"));
}

void PlayerViewController::updateBtnToolTip()
{
    const QString play = LocalizedString(_player->isPlay() ? QStringLiteral("PauseTip") : QStringLiteral("PlayTip"));
    for (ImageButton* button : {_btnForPlay, fullPlayBtn_})
        button->setToolTip(play);
    for (ImageButton* button : {_btnForBack, fullPreFrameBtn_})
        button->setToolTip(LocalizedString(QStringLiteral("Previous Frame")));
    for (ImageButton* button : {_btnForNext, fullNextFrameBtn_})
        button->setToolTip(LocalizedString(QStringLiteral("Next Frame")));
    for (ImageButton* button : {_btnForSnapshot, fullSnapshotBtn_})
        button->setToolTip(LocalizedString(QStringLiteral("Snapshot")));
    _btnForFullscreen->setToolTip(LocalizedString(QStringLiteral("Full Screen")));
    fullScreenBtn_->setToolTip(LocalizedString(QStringLiteral("Exit Full Screen")));
}

// Taking the sound away replaces the player's audio stream by none; giving it back loads
// _playResource again. If the audio is still there, a call with false does nothing, so it can be
// made before every start and load without cost to the running graph.
void PlayerViewController::disableAudioStream(bool disable)
{
    if (disable) {
        _player->setAudioStreamNULL();
        updateBtnState();
    } else if (_player->isAudioStreamNULL()) {
        // Giving the streams back resets the player's window and position: keep both.
        const double begin = _player->playBegin();
        const double length = _player->length();
        const double progress = _player->progress();
        _player->setResource(_playResource);
        _player->setPlayTime(begin, length);
        _player->seek(progress);
    }
}

// --- The picture's place ------------------------------------------------------------------

QRectF PlayerViewController::fitPicture(const QRectF& area, int projectType)
{
    // Type 0 is fitted as 16:9 and type 1 as 4:3; other types fill the whole area.
    if (projectType != 0 && projectType != 1)
        return area;
    const double w = projectType == 0 ? 16 : 4;
    const double h = projectType == 0 ? 9 : 3;
    // The area is too wide: 1000 × 450 at 16:9 needs a width of 800, so bars of 100 stay on the
    // left and right.
    if (area.height() * w / h < area.width()) {
        const double width = area.height() * w / h;
        return QRectF(area.x() + (area.width() - width) / 2, area.y(), width, area.height());
    }
    // The area is too tall: 800 × 600 at 16:9 needs a height of 450, so bars of 75 stay above and
    // below. An area that already has the right shape passes both tests and is returned unchanged.
    if (area.width() * h / w < area.height()) {
        const double height = area.width() * h / w;
        return QRectF(area.x(), area.y() + (area.height() - height) / 2, area.width(), height);
    }
    return area;
}

// The scroll area does not resize its content by itself, so the document, the fill and the player
// view are set to the pane's size by hand. They come before updatePlayViewFrame(), which compares
// the area with the player view's rectangle.
void PlayerViewController::changePlayerViewFrame(const QSize& size)
{
    if (_documentView->size() != size)
        _documentView->resize(size);
    _backgroundImageView->setGeometry(QRect(QPoint(0, 0), size));
    _playerView->setGeometry(QRect(QPoint(0, 0), size));
    updatePlayViewFrame();
}

void PlayerViewController::updatePlayViewFrame()
{
    const QRectF area(QPointF(0, 0), QSizeF(_playerScrollView->viewport()->size()));
    if (area.isEmpty())
        return;  // a pane without room keeps the last size
    // The fill is needed only where the player view does not cover the pane exactly; bars inside
    // the player view are painted by that view.
    _backgroundImageView->setVisible(area != QRectF(_playerView->rect()));
    _playerRect = fitPicture(area, CommonTimeline::defaultCommonTimeline().curProjectType());
    g_PreviewVideoWidth = int(_playerRect.width());
    g_PreviewVideoHeight = int(_playerRect.height());
    // The timeline gets the size with its fractions, while the globals above and the widgets below
    // use whole pixels.
    CommonTimeline::defaultCommonTimeline().setStreamRenderSize(_playerRect.size());
    _player->setFrame(truncated(_playerRect));
    _myMusicImageView->setGeometry(truncated(_playerRect));
}

// The shifts add up: two calls with (5, 0) move the picture by 10. The next updatePlayViewFrame()
// computes the rectangle afresh and drops them. Only the player's frame moves, not the cover.
void PlayerViewController::updateMPlayerView(double x, double y)
{
    _playerRect.translate(x, y);
    _player->setFrame(truncated(_playerRect));
}

// --- Actions ------------------------------------------------------------------------------

void PlayerViewController::play(QObject*)
{
    // The space key arrives here without passing through the button, so the button's disabled
    // state does not stop it and the length is tested again.
    if (length() <= kShortestPlayable)
        return;
    if (_delegate)
        _delegate->playerOfPlayerViewControllerIsUsed(this);
    if (_player->isPlay()) {
        if (_delegate)
            _delegate->playerWillPaused();
        _player->pause();
        if (_delegate)
            _delegate->playerPaused();
    } else {
        // Whether the player is paused is asked inside the function, because startPlayer() may
        // first give the streams back and the answer should reflect the state after that.
        startPlayer([this] {
            if (_player->isPause())
                _player->resume();
            else
                _player->play();
        });
    }
    updateBtnState();
}

// Starts playback with the given position and moment and, unlike play(), does not toggle: calling
// it on a playing player does not pause it.
void PlayerViewController::playInStep(double seconds, int64_t momentUs)
{
    if (length() <= kShortestPlayable)
        return;
    if (_delegate)
        _delegate->playerOfPlayerViewControllerIsUsed(this);
    // Capturing by reference works because startPlayer() calls the function before it returns and
    // does not keep it.
    startPlayer([&] { _player->playInStep(seconds, momentUs); });
    updateBtnState();
}

// The common frame around each start: the delegate hears of it before anything changes, the audio
// is back before the first sound is due, and the fake stop is cleared once the player has been
// started.
void PlayerViewController::startPlayer(const std::function<void()>& start)
{
    if (_delegate)
        _delegate->playerWillStart();
    disableAudioStream(false);
    start();
    _player->setFakeStop(false);
}

void PlayerViewController::back(QObject* sender)
{
    // The delegate hears of a timeline step from the keys, which send a null sender, and from the
    // full screen bar's button, but not from the window's own button. The player steps in each
    // case.
    if (currentPlayResourceType() == StreamKind::Timeline && sender != _btnForBack && _delegate)
        _delegate->playerBackOrNextFrame(false);
    _player->backward();
}

void PlayerViewController::next(QObject* sender)
{
    // The same rule as in back(), measured against the window's next button.
    if (currentPlayResourceType() == StreamKind::Timeline && sender != _btnForNext && _delegate)
        _delegate->playerBackOrNextFrame(true);
    _player->forward();
}

void PlayerViewController::fullscreen(QObject*)
{
    // The rest happens in the view's callbacks: backgroundViewEnterFullScreenMode() before the
    // change and playerFullScreenChange() after it.
    _playerView->playerEnterFullScreenMode();
}

void PlayerViewController::exitscreen(QObject*)
{
    _playerView->playerExitFullScreenMode();
}

void PlayerViewController::stop(QObject*)
{
    _player->stopToFirstFrame();
}

void PlayerViewController::pause()
{
    _player->pause();
}

void PlayerViewController::snapshot(QObject*)
{
    // A name no snapshot still being written has taken either.
    const QString folder = SnapshotFiles::snapshotFolder();
    const SnapshotFiles::SnapshotName name{QStringLiteral("picture"), QStringLiteral(".png")};
    QString path = SnapshotFiles::GetSnapshotName(folder, name);
    for (qint64 number = 1; _pendingSnapshots.contains(path); ++number)
        path = SnapshotFiles::GetSnapshotName(folder, name, number);
    // The frame is rendered at its full size on another thread; the pane goes on meanwhile.
    const bool started = _player->saveFullPicture(path, [self = QPointer(this), path](int32_t result) {
        // The controller may be gone by the time the file is written; the guarded pointer is then
        // null and the result is dropped.
        if (self)
            self->snapshotWritten(path, result == NLE_OK);
    }) == NLE_OK;
    // The path stays reserved until snapshotWritten() removes it. If the writing could not even
    // begin, the same method reports the failure at once.
    if (started)
        _pendingSnapshots.insert(path);
    else
        snapshotWritten(path, false);
}

void PlayerViewController::snapshotWritten(const QString& path, bool written)
{
    // Removed in both outcomes, and before the alert, so a failed name is free again while the
    // message is on the screen.
    _pendingSnapshots.remove(path);
    if (!written) {
        WriteLog(QStringLiteral("The snapshot %1 could not be written").arg(path));
        platform::DialogService::current().showAlert({.message = LocalizedString(QStringLiteral("SnapshotFailed")),
                                                      .informative = path,
                                                      .button = LocalizedString(QStringLiteral("OK"))});
        return;
    }
    // The list is extended before the notification goes out, so listeners that look at it find the
    // new picture there.
    SnapshotFiles::addToSnapshotList(path);
    notice::SnapshotDidFinished.post(platform::notificationObject(this), {path});
}

// --- Full screen --------------------------------------------------------------------------

void PlayerViewController::backgroundViewEnterFullScreenMode()
{
    if (_delegate)
        _delegate->PlayerWillEnterFullScreen();
}

void PlayerViewController::backgroundViewExitFullScreenMode()
{
    if (_delegate)
        _delegate->playerWillExitFullScreen();
}

void PlayerViewController::playerFullScreenChange()
{
    // On entering, the picture is fitted to the screen but _playerRect, the preview globals and
    // the timeline's render size stay as they were for the pane. On leaving, they are computed
    // again from the viewport, which may have been resized in the meantime.
    if (_playerView->isInFullScreenMode()) {
        showFullScreenControllerView();
        const QRectF screen(_playerView->rect());
        _player->setFrame(truncated(fitPicture(screen, CommonTimeline::defaultCommonTimeline().curProjectType())));
    } else {
        hideFullScreenControllerView();
        changePlayerViewFrame(_playerScrollView->viewport()->size());
    }
    // Queued so that the player redraws after the window change has been worked through; if the
    // player is destroyed before that, Qt drops the call.
    QMetaObject::invokeMethod(_player.get(), &MyPlayer::update, Qt::QueuedConnection);
}

void PlayerViewController::showFullScreenControllerView()
{
    if (!_playerView->isInFullScreenMode())
        return;
    // Runs before the test for a visible bar, so each mouse move pushes the hiding time back even
    // when nothing else is to be done.
    _timeForFullscreenControllerView.setRemainingTime(kFullScreenBarMs);
    if (isFullScreenControllerViewShown())
        return;
    QWidget* bar = _fullscreenControllerView;
    bar->setParent(_playerView);
    // Centred near the bottom edge: on a view 1920 wide the 640 wide bar starts at x = 640.
    bar->move((_playerView->width() - bar->width()) / 2, _playerView->height() - kFullScreenBarBottom - bar->height());
    // Changing the parent has hidden the bar, so it must be shown, and then raised above the
    // picture's surface, which is a child of the same view.
    bar->show();
    bar->raise();
    _fullScreenBarTimer.start();
}

void PlayerViewController::hideFullScreenControllerView()
{
    _fullScreenBarTimer.stop();
    _fullscreenControllerView->hide();
    // Back under the controller, the bar no longer depends on the player view and does not count
    // as shown.
    _fullscreenControllerView->setParent(this);
}

bool PlayerViewController::isFullScreenControllerViewShown() const
{
    // Visibility alone is not enough: the bar counts as shown only while it sits in the player
    // view.
    return _fullscreenControllerView->parentWidget() == _playerView && _fullscreenControllerView->isVisible();
}

QWidget* PlayerViewController::fullscreenControllerView() const
{
    return _fullscreenControllerView;
}

// Runs once a second while the bar is up. A pointer resting on the bar sends no moves to the
// player view, so its place is asked for here and extends the time. Elsewhere the bar goes at the
// first check after the time has run out, up to about a second late.
void PlayerViewController::updateFullScreenControllerView()
{
    QWidget* bar = _fullscreenControllerView;
    if (bar->rect().contains(bar->mapFromGlobal(QCursor::pos())))
        showFullScreenControllerView();
    else if (_timeForFullscreenControllerView.hasExpired())
        hideFullScreenControllerView();
}
