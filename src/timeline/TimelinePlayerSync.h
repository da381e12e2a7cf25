// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/core/NotificationPayloads.h"
#include "platform/NotificationCenter.h"

#include <QObject>
#include <QTimer>

#include <chrono>

class ClipView;
class TimelineViewController;

// Keeps the timeline's playhead, the preview and the picture-in-picture handles over the
// preview in step, for its controller. While the preview shows the timeline, its position
// notices (PlayerPosDidChangedNotification, "PlayType" 1) move the playhead line and scroll it
// into view; the playhead moved by the user (on the ruler, by selecting a clip, by an edit)
// loads the timeline into the preview at that time. Everything runs on the main thread; the
// preview's notices, posted there, are handled at once (a notice posted on another thread, and
// the handle updates, on a later turn of the event loop, in order), and none once this object
// is gone.
class TimelinePlayerSync : public QObject {
    Q_OBJECT
public:
    explicit TimelinePlayerSync(TimelineViewController& controller);
    ~TimelinePlayerSync() override;

    // Following the preview's position notices (the ruler follows them too): taken up when
    // the controller starts, dropped around a project load and taken up again after it.
    void addPlayerProgressChangedNotification();
    void removePlayerProgressChangedNotification();
    // While set (during a trim), position notices only refresh the picture-in-picture handles.
    void disableAcceptPlayProcessNotification(bool disable) { _disableAcceptPlayerProcessChanged = disable; }
    bool isAcceptPlayProcessDisabled() const { return _disableAcceptPlayerProcessChanged; }

    // The playhead time the controller last set (milliseconds).
    qint64 curVernierTime() const { return _curVernierTime; }
    void setCurVernierTime(qint64 time) { _curVernierTime = time; }
    // Loads the timeline into the preview at `time`, playing when `play`; the playhead time
    // kept is `time`, at most the timeline's length.
    void seekPlayerToPosition(qint64 time, bool play);
    // The same, with its inverse on the undo manager first, so that undoing the edit this seek
    // belongs to puts the playhead back where it was.
    void seekPlayerToPositionWithUndoRedoAction(qint64 time);
    // Only that inverse: undoing the edit puts the playhead back where it stands now (or where
    // the voice-over being placed started). An edit that may shorten the timeline registers it
    // before its model changes, so that the undo seeks once the length is back, and ends with
    // seekPlayerToPosition.
    void registerPlayheadUndo();
    // The time under the playhead line (a clip edge's own time there); 0 at pixel 0 or less.
    qint64 currentVernierTime() const;
    // The track pixel of the playhead line (1 pixel right of its frame's x).
    int playheadPixel() const;
    // Puts the playhead line on track pixel `pixel`, above every other view.
    void flushSeekPositionViewPositionWithTime(int pixel);

    // The ruler's operations (see ScaleAndVernierViewDelegate).
    qint64 maxVernierPosition() const;
    void startDragVernier();
    void vernierCurrrentTime(std::chrono::milliseconds time, int position);
    void onceDragVernierOverCurrentTime(qint64 time);

    // The selection changed to `view`: the preview goes to the selected item's start, unless
    // the playhead is on it already.
    void clipViewsFocused(ClipView* view);
    // A press on empty track space: the preview shows the timeline at the playhead.
    void focusChangedToTimelineView();
    // The preview stepped one frame (`forward` or back): the track area scrolls to keep the
    // playhead in view; the heads and ruler are not scrolled along for a second.
    void playerBackOrNextFrame(bool forward);
    // Shows the picture-in-picture handles over the preview when exactly one
    // picture-in-picture clip is selected, lies under the playhead and the paused preview
    // shows the timeline; hides them otherwise. Done on a later turn of the event loop.
    void updatePIPEditorViewOnMainPlayer();
    // Scrolls the track area so that `pixel` is in the middle of its shown part.
    void centreTrackAreaOn(int pixel);
    // Whether the preview has the timeline's streams loaded.
    bool previewShowsTimeline() const;

private:
    void playerProgressDidChanged(const PlayerPosition& position);
    void showOrHidePIPEditorView();
    bool previewIsPlaying() const;

    TimelineViewController& _controller;
    platform::NotificationCenter::ObserverId _progressObserver = 0;
    qint64 _curVernierTime = 0;
    bool _disableAcceptPlayerProcessChanged = false;
    bool _isNeedPlayerUpdatePIProtateZoomView = true;
    QTimer _enableScrollTimer;
};
