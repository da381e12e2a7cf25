// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FakePreview.h"
#include "TimelineFixture.h"

#include "timeline/TimelineClipEditorDelegate.h"
#include "timeline/TimelineLibraryDelegate.h"
#include "timeline/TimelinePIPHandlesDelegate.h"
#include "timeline/TimelineViewControllerDelegate.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class ClipView;
class TimelineView;
class TimelineViewController;
class TrackView;

namespace timelinetest {

// The main window's part: records what the timeline controller tells it and asks of the clip
// editors, the picture-in-picture handles and the library.
class RecordingControllerDelegate : public TimelineViewControllerDelegate,
                                    public TimelineClipEditorDelegate,
                                    public TimelinePIPHandlesDelegate,
                                    public TimelineLibraryDelegate {
public:
    bool canOperationTimeline() override { return canOperate; }
    void removeResourceSelectedState() override;
    void timelineScaleValueChanged() override { ++scaleChanges; }
    void addPIPRotateZoomViewToMainWndPlayer(qint64 position) override { overlayShownAt.append(position); }
    void removePIPRotateZoomViewFromMainWndPlayer() override { ++overlayRemovals; }
    void updateButtonState() override { ++buttonUpdates; }
    void timelineReloaded(qint64) override { ++rebuilds; }
    void performEditClip() override { editorsOpened.append(QStringLiteral("edit")); }
    void beginCropEditAction() override { editorsOpened.append(QStringLiteral("crop")); }
    void clickPowertoolAction() override { editorsOpened.append(QStringLiteral("power tool")); }
    void showPIPWndThenShowGreenScreen() override { editorsOpened.append(QStringLiteral("green screen")); }

    bool canOperate = true;
    int resourceSelectionsCleared = 0;
    int scaleChanges = 0;
    QList<qint64> overlayShownAt;
    int overlayRemovals = 0;
    int buttonUpdates = 0;
    int rebuilds = 0;
    QStringList editorsOpened;
    // Run when the controller clears the library's selection (before the preview loads).
    std::function<void()> onResourceSelectionCleared;
};

// Runs what was queued: notices, deferred rebuilds, handle updates.
void settle();

// A fresh project (real model, stand-in media) and a timeline controller 1000 x 320 in a
// shown window, with a FakePreview as its preview and a recording delegate. The controller is
// built from the empty project; tests place clips and rebuild.
class ControllerFixture : public TimelineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    TimelineViewController& controller() const { return *_controller; }
    TimelineView& trackArea() const;
    QList<TrackView*> rows() const;
    QList<ClipView*> clipViews() const;
    // The clip view standing for `clip`; null when there is none.
    ClipView* viewOf(const std::shared_ptr<CommonClip>& clip) const;
    ClipView* rebuild() const;
    // Selects exactly `clip` in the model and on its view.
    void select(const std::shared_ptr<CommonClip>& clip) const;
    // The preview shows the timeline at `time` and says so.
    void previewShowsTimelineAt(qint64 time);
    int playheadPixel() const;
    // Plays the main window's part: a project change notice rebuilds the views while the
    // rebuild gate is open.
    void rebuildOnChangeNotices();

    QWidget window;
    FakePreview preview;
    RecordingControllerDelegate delegate;

private:
    TimelineViewController* _controller = nullptr;
    QObject _changeObserver;
};

}  // namespace timelinetest
