// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/ResourceViewPreviewDelegate.h"
#include "model/core/NotificationPayloads.h"
#include "player/PlayerViewControllerDelegate.h"

#include <QObject>
#include <QTimer>

#include <optional>

class ClipEditorHost;
class EditorWindows;
class MainWindow;
class MainWindowState;
class MediaBrowserWndController;
class PIPOverlayHost;
class PlayerViewController;
class TimelineViewController;

// The main window's preview, as its controller hosts it: what the preview shows (the timeline,
// or a resource chosen in the library, played a moment later when the choice asks for it), the
// time display that follows the player, the keys that play and step the preview from anywhere
// in the window, and the preview's reports (it is the preview's delegate); it serves the
// library's request to show the timeline (ResourceViewPreviewDelegate). Made by the main
// window's controller right after the preview, and told of the parts made after it
// (setNeighbours) before the preview reports anything; main thread only.
class PreviewHost : public QObject, public PlayerViewControllerDelegate, public ResourceViewPreviewDelegate {
    Q_OBJECT
public:
    // A resource chosen with playback plays this long after the choice (a newer choice
    // replaces a waiting one).
    static constexpr int kPlayResourceDelayMs = 500;

    PreviewHost(MainWindow& window, PlayerViewController& preview, EditorWindows& editors, MainWindowState& state);
    ~PreviewHost() override;

    // The parts of the window the preview's position and reports reach: the timeline, the clip
    // editors, the picture-in-picture handles and the media browser, whose own preview stops
    // when this one plays.
    struct Neighbours {
        TimelineViewController& timeline;
        ClipEditorHost& clipEditors;
        PIPOverlayHost& pipOverlay;
        MediaBrowserWndController& mediaBrowser;
    };
    void setNeighbours(const Neighbours& neighbours) { _neighbours.emplace(neighbours); }

    // The timeline's streams into the preview at `seconds`, not playing.
    void loadTimelineIntoPreview(double seconds);
    // The timeline's current position in seconds.
    double timelinePosition() const;
    // Gives the preview back to the timeline, at its position, unless it shows it already.
    void showTimeline() override;
    // The library's choice changed (to a resource, or none).
    void resourceSelectDidChanged(const ResourceToPlay& choice);
    bool isPlayResourcePending() const { return _playResourceTimer.isActive(); }
    // The time display shows the player's new position.
    void playerProgressTimeDidChanged(const PlayerPosition& position);
    void updatePlayerViewFrame();
    // updatePlayerViewFrame one second later.
    void dispatchAsyncUpdatePlayerViewFrame();
    bool isPlayerViewFrameUpdatePending() const { return _playerFrameTimer.isActive(); }

    // ---- the preview's reports -------------------------------------------------------------
    // The preview is about to play: the media browser's preview stops.
    void playerOfPlayerViewControllerIsUsed(PlayerViewController* pane) override;
    // While the title editor is shown, the title track plays with the preview and the
    // editor's overlays of its lines are hidden; on pause they come back.
    void playerWillStart() override;
    void playerWillPaused() override;
    void playerPaused() override;
    void playerBackOrNextFrame(bool next) override;
    void PlayerWillEnterFullScreen() override;
    void playerWillExitFullScreen() override;
    // The preview's player reached the end of what it played.
    void mainPlayerDidStop();

private:
    // Space, Left and Right play or pause and step the preview from anywhere in the window; a
    // text field with the focus keeps them.
    void addPreviewKeys();
    void doPlayerResource();

    MainWindow* _window;
    PlayerViewController* _playerViewCtl;
    EditorWindows& _editors;
    MainWindowState& _state;
    std::optional<Neighbours> _neighbours;
    QTimer _playerFrameTimer;
    QTimer _playResourceTimer;
};
