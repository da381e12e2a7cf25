// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/IM_Player.h"

#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "model/project/CommonTimeline.h"
#include "model/resources/CommonResource.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "player/PlayerSurface.h"

#include <QPointer>
#include <QStringList>

// Loads a preview file in two stages: setPlayFile() starts a probe on the worker pool, and
// loaded() finishes on the main thread, either handing the stream to MyPlayer or emptying the
// player when there is nothing to play. A request number decides which result still counts, and a
// cancel flag shared with the worker tells an outdated probe to give up. While a probe runs,
// play() only records the wish, which loaded() then carries out.
IM_Player::IM_Player(QObject* parent) : MyPlayer(parent)
{
    // A superseded probe is told to stop and its result is dropped; a second thread lets the
    // newer file start while a slow probe winds down.
    _probes.setMaxThreadCount(2);
    platform::NotificationCenter::defaultCenter().addObserver(
        kPlayerDidStopKey, platform::notificationObject(static_cast<MyPlayer*>(this)),
        [this](const platform::Notification&) {
            if (_delegate)
                _delegate->playerDidStop(this);
        },
        this);
}

IM_Player::~IM_Player()
{
    platform::NotificationCenter::defaultCenter().removeObserversOf(this);
    // Raising the flag before the wait lets a running probe end early instead of holding up
    // destruction until it has read the whole file.
    if (_cancelProbe)
        *_cancelProbe = true;
    _probes.waitForDone();
    releasePlayer();
}

bool IM_Player::play()
{
    if (_loading) {
        _playWhenLoaded = true;
        return true;
    }
    MyPlayer::play();
    return true;
}

void IM_Player::stop()
{
    // Withdraws a play asked for during the probe as well, otherwise the file would start by
    // itself once loaded.
    _playWhenLoaded = false;
    MyPlayer::stop();
}

bool IM_Player::makeView(QWidget* holder)
{
    _viewId = createOriginPlayer(holder->rect(), holder);
    return _viewId != 0;
}

QWidget* IM_Player::playerView() const
{
    return _viewId ? MyPlayer::playerView(_viewId) : nullptr;
}

void IM_Player::setPlayFile(const QString& path)
{
    // Counted up for an empty path too, so a probe still under way cannot fill a player that was
    // just emptied.
    const quint64 request = ++_request;
    if (_cancelProbe)
        *_cancelProbe = true;
    _cancelProbe.reset();
    _playWhenLoaded = false;
    _mediaSize = {};
    if (path.isEmpty()) {
        _loading = false;
        _playFile.clear();
        unload();
        postState(false);
        return;
    }
    _playFile = path;
    _loading = true;
    MyPlayer::stop();
    fillBlack();
    postState(true);
    // Each probe has its own flag, and the shared ownership keeps it alive for the worker after
    // _cancelProbe has moved on to a newer one.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    _cancelProbe = cancel;
    QPointer<IM_Player> player(this);
    _probes.start([player, request, path, cancel] {
        std::shared_ptr<CommonResource> resource =
            CommonTimeline::defaultCommonTimeline().createMediaResourceByFile(path, cancel.get());
        if (*cancel)
            return;
        platform::runOnMainThread(
            [player, request, resource] {
                if (player)
                    player->loaded(request, resource);
            },
            false);
    });
}

void IM_Player::loaded(quint64 request, const std::shared_ptr<CommonResource>& resource)
{
    // A probe may finish before it notices its flag. If file 1 is followed by file 2, the late
    // result carries 1 while _request is 2, and it is dropped here.
    if (request != _request)
        return;
    _loading = false;
    const bool playNow = _playWhenLoaded;
    _playWhenLoaded = false;
    const QVariantMap stream = resource ? resource->resourceStream() : QVariantMap();
    // A null resource gives an empty map, so a failed probe ends here just like a file with
    // neither a video nor an audio stream.
    if (!streamOf(stream, kVideoStreamKey) && !streamOf(stream, kAudioStreamKey)) {
        WriteLog(QStringLiteral("The media browser cannot preview %1").arg(_playFile));
        unload();
        postState(false);
        return;
    }
    _resource = resource;
    setResource(stream);
    _mediaSize = sizeOfResolution(resource->property().value(kMediaResolutionKey).toString());
    if (playNow)
        MyPlayer::play();
    else
        seek(0);
}

void IM_Player::unload()
{
    MyPlayer::stop();
    setNULLStream();
    fillBlack();
    _resource.reset();
}

void IM_Player::postState(bool loaded)
{
    notice::MediaBrowserPlayerStateChanged.post({}, {loaded});
}

QSizeF IM_Player::sizeOfResolution(const QString& resolution)
{
    // "640*360 " splits into two parts that are trimmed and read as 640 and 360. "640x360" stays
    // one part and, like a negative number, gives a default-constructed size.
    const QStringList parts = resolution.trimmed().split(QLatin1Char('*'));
    if (parts.size() != 2)
        return {};
    bool widthOk = false;
    bool heightOk = false;
    const double width = parts[0].trimmed().toDouble(&widthOk);
    const double height = parts[1].trimmed().toDouble(&heightOk);
    if (!widthOk || !heightOk || width < 0 || height < 0)
        return {};
    return {width, height};
}

void IM_Player::seekDidStart(QObject*)
{
    if (MyPlayer::isPlay())
        pause();
}

void IM_Player::seekDidEnd(QObject*)
{
    if (isPause())
        resume();
}

void IM_Player::stopToBlack()
{
    platform::runOnMainThread(
        [this] {
            stop();
            fillBlack();
        },
        true);
}

QVariant IM_Player::mediaItem() const
{
    // The returned copy is made while the guard still holds the lock.
    std::lock_guard guard(_itemMutex);
    return _mediaItem;
}

void IM_Player::setMediaItem(const QVariant& item)
{
    std::lock_guard guard(_itemMutex);
    _mediaItem = item;
}

void IM_Player::setProgressTime(double time)
{
    MyPlayer::setProgressTime(time);
    QPointer<IM_Player> player(this);
    platform::runOnMainThread(
        [player] {
            // The delegate is read here, on the main thread, so one cleared since the position
            // changed is not called.
            if (player && player->_delegate)
                player->_delegate->playerDidChangedProgress(player);
        },
        false);
}
