// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/PreviewHost.h"

#include "model/core/GlobalKeys.h"
#include "model/project/CommonTimeline.h"
#include "pip_title/CaptionEditorWindowController.h"
#include "player/MyPlayer.h"
#include "player/PlayerViewController.h"
#include "library/MediaBrowserWndController.h"
#include "shell/ClipEditorHost.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowState.h"
#include "shell/PIPOverlayHost.h"
#include "timeline/TimelinePlayerSync.h"
#include "timeline/TimelineViewController.h"
#include "toolkit/TQTimeView.h"

#include <QShortcut>

namespace {

// Where the time display draws its first digit, and its frame rate.
const QPointF kTimeDisplayPoint(4, 10);
constexpr double kTimeDisplayFrameRate = 25;
constexpr int kPlayerFrameDelayMs = 1000;

// The title editor's overlays of its lines on the preview are hidden while the preview plays.
void hideCaptionLineOverlays(QWidget* captionEditor, bool hide)
{
    if (auto* editor = qobject_cast<CaptionEditorWindowController*>(captionEditor))
        editor->hidedCaptionClipsEditor(hide);
}

}  // namespace

PreviewHost::PreviewHost(MainWindow& window, PlayerViewController& preview, EditorWindows& editors,
                         MainWindowState& state)
    : _window(&window), _playerViewCtl(&preview), _editors(editors), _state(state)
{
    _playerViewCtl->setDelegate(this);
    _window->playerRevealTime()->drawTime(0, kTimeDisplayPoint, true, kTimeDisplayFrameRate);
    addPreviewKeys();
    _playerFrameTimer.setSingleShot(true);
    _playerFrameTimer.setInterval(kPlayerFrameDelayMs);
    connect(&_playerFrameTimer, &QTimer::timeout, this, &PreviewHost::updatePlayerViewFrame);
    _playResourceTimer.setSingleShot(true);
    // Precise: a coarse timer may fire up to 5 % early, before the half second is up.
    _playResourceTimer.setTimerType(Qt::PreciseTimer);
    _playResourceTimer.setInterval(kPlayResourceDelayMs);
    connect(&_playResourceTimer, &QTimer::timeout, this, &PreviewHost::doPlayerResource);
}

PreviewHost::~PreviewHost()
{
    _playResourceTimer.stop();
    _playerViewCtl->cancelPlayerResource();
    _playerViewCtl->setDelegate(nullptr);
}

void PreviewHost::addPreviewKeys()
{
    using Step = void (PlayerViewController::*)(QObject*);
    const std::pair<Qt::Key, Step> keys[] = {
        {Qt::Key_Space, &PlayerViewController::play},
        {Qt::Key_Left, &PlayerViewController::back},
        {Qt::Key_Right, &PlayerViewController::next},
    };
    for (const auto& [key, step] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), _window);
        connect(shortcut, &QShortcut::activated, this, [this, step = step] { (_playerViewCtl->*step)(nullptr); });
    }
}

void PreviewHost::loadTimelineIntoPreview(double seconds)
{
    _playerViewCtl->setPlayerResource(PlayerViewController::getPlayResourceFromTimeline(),
                                      {.begin = 0, .length = -1, .seek = seconds, .autoPlay = false});
}

double PreviewHost::timelinePosition() const
{
    // As last set (a seek, a drag, the player's report), not read back from the drawn line,
    // which moves only once the player reports the frame shown: an editor opened before that
    // would put the preview back at 0 s when it closes.
    return _neighbours->timeline.playerSync().curVernierTime() / 1000.0;
}

void PreviewHost::showTimeline()
{
    if (_playerViewCtl->currentPlayResourceType() != StreamKind::Timeline)
        loadTimelineIntoPreview(timelinePosition());
}

// No resource: the preview goes back to the timeline. A resource: the preview shows it and,
// when the choice asks for playback, plays it a moment later.
void PreviewHost::resourceSelectDidChanged(const ResourceToPlay& choice)
{
    // The controller answers this as the track area's and the clip views' delegate alike.
    static_cast<TimelineViewDelegate&>(_neighbours->timeline).resetAllFocusClipViews();
    const std::shared_ptr<CommonResource>& resource = choice.resource;
    if (!resource) {
        if (_playerViewCtl->currentPlayResourceType() != StreamKind::Timeline) {
            _playerViewCtl->stop(nullptr);
            loadTimelineIntoPreview(timelinePosition());
        }
        return;
    }
    _playerViewCtl->setPlayerResource(resource->resourceStream(),
                                      {.begin = 0, .length = -1, .seek = 0, .autoPlay = false});
    _playerViewCtl->updateBtnState();
    if (choice.startPlay)
        _playResourceTimer.start();
}

void PreviewHost::doPlayerResource()
{
    if (!_playerViewCtl->player()->isPlay())
        _playerViewCtl->play(nullptr);
}

void PreviewHost::playerProgressTimeDidChanged(const PlayerPosition& position)
{
    _window->playerRevealTime()->drawTime(position.position, kTimeDisplayPoint, true, kTimeDisplayFrameRate);
    // The timeline moves its playhead on the same notice, maybe after this: the buttons that
    // depend on the playhead are weighed once it has.
    QMetaObject::invokeMethod(
        this, [this] { _state.updateButtonState(); }, Qt::QueuedConnection);
}

void PreviewHost::updatePlayerViewFrame()
{
    _playerViewCtl->updatePlayViewFrame();
}

void PreviewHost::dispatchAsyncUpdatePlayerViewFrame()
{
    _playerFrameTimer.start();
}

void PreviewHost::playerOfPlayerViewControllerIsUsed(PlayerViewController*)
{
    _neighbours->mediaBrowser.stopMediaBrowserPlayer();
}

void PreviewHost::playerWillStart()
{
    _neighbours->clipEditors.playerWillStart();
    if (!_editors.isVisible(EditorWindows::Caption))
        return;
    CommonTimeline::defaultCommonTimeline().setTrackEnable(true, {TrackType::Title, 0});
    hideCaptionLineOverlays(_editors.window(EditorWindows::Caption), true);
}

void PreviewHost::playerWillPaused()
{
    if (!_editors.isVisible(EditorWindows::Caption))
        return;
    CommonTimeline::defaultCommonTimeline().setTrackEnable(false, {TrackType::Title, 0});
    hideCaptionLineOverlays(_editors.window(EditorWindows::Caption), false);
    QMetaObject::invokeMethod(_playerViewCtl->player(), &MyPlayer::update, Qt::QueuedConnection);
}

void PreviewHost::playerPaused()
{
    _state.updateButtonState();
    _neighbours->pipOverlay.checkIsNeedToAddPIP();
}

void PreviewHost::playerBackOrNextFrame(bool next)
{
    _neighbours->timeline.playerSync().playerBackOrNextFrame(next);
}

void PreviewHost::PlayerWillEnterFullScreen()
{
    _neighbours->pipOverlay.setFullMode(true);
}

void PreviewHost::playerWillExitFullScreen()
{
    _neighbours->pipOverlay.setFullMode(false);
}

void PreviewHost::mainPlayerDidStop()
{
    playerWillPaused();
}
