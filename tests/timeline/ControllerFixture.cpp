// SPDX-License-Identifier: GPL-3.0-or-later
#include "ControllerFixture.h"

#include "TimelineTestSupport.h"

#include "model/core/GlobalKeys.h"
#include "model/project/CommonTimeline.h"
#include "platform/Notification.h"
#include "platform/NotificationCenter.h"
#include "timeline/ClipView.h"
#include "timeline/TimelineGeometry.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewController.h"

#include <QApplication>
#include <QTest>

namespace timelinetest {

// The count goes up before the hook runs, so a hook that reads it finds this call already
// included. The check is needed because calling an empty std::function throws.
void RecordingControllerDelegate::removeResourceSelectedState()
{
    ++resourceSelectionsCleared;
    if (onResourceSelectionCleared)
        onResourceSelectionCleared();
}

// The delegates and the preview are attached before the window is shown, so what the controller
// reports while showing already reaches them. Setting the rebuild gate here keeps a value left by
// an earlier test out of this one.
void ControllerFixture::SetUp()
{
    TimelineFixture::SetUp();
    loadSlices();
    g_noteFlushTimelineInterface = true;
    window.resize(1000, 320);
    _controller = new TimelineViewController(&window);
    _controller->setGeometry(window.rect());
    _controller->setDelegate(&delegate);
    _controller->setClipEditorDelegate(&delegate);
    _controller->setPIPHandlesDelegate(&delegate);
    _controller->setLibraryDelegate(&delegate);
    _controller->setPlayerCtrl(&preview);
    window.show();
    // A failure here leaves SetUp early. GoogleTest then skips the test body but still runs
    // TearDown, which can delete the controller because it was created above.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    settle();
}

void ControllerFixture::TearDown()
{
    // The controller goes while the window, its delegates and the project still exist. Deleting it
    // also takes it off its parent's child list, so the window does not delete it again.
    delete _controller;
    settle();
    g_noteFlushTimelineInterface = true;
    TimelineFixture::TearDown();
}

void ControllerFixture::rebuildOnChangeNotices()
{
    platform::NotificationCenter::defaultCenter().addObserver(
        ProjectContentDidChangedNotification, {},
        [this](const platform::Notification&) {
            // The gate is read when the notice arrives, so a test may close or open it after
            // registering.
            if (g_noteFlushTimelineInterface)
                controller().reloadDataFromTimeline();
        },
        &_changeObserver);
}

TimelineView& ControllerFixture::trackArea() const
{
    return *_controller->timelineView();
}

QList<TrackView*> ControllerFixture::rows() const
{
    return trackArea().arrTrackViews();
}

QList<ClipView*> ControllerFixture::clipViews() const
{
    return trackArea().arrClipViews();
}

// Clips are matched with isSameClip rather than by pointer, and views that show no clip are passed
// over.
ClipView* ControllerFixture::viewOf(const std::shared_ptr<CommonClip>& clip) const
{
    for (ClipView* view : clipViews()) {
        const std::shared_ptr<CommonClip> shown = TimelineGeometry::clipOfView(*view);
        if (shown && shown->isSameClip(clip.get()))
            return view;
    }
    return nullptr;
}

ClipView* ControllerFixture::rebuild() const
{
    return _controller->needReloadTimelineEx();
}

void ControllerFixture::select(const std::shared_ptr<CommonClip>& clip) const
{
    timeline().setClipFocus(clip, true, true);
    // With no view for the clip, viewOf gives null, nothing matches and each view loses its focus.
    for (ClipView* view : clipViews())
        view->setFocus(view == viewOf(clip));
}

void settle()
{
    // Handlers run by the first pass may queue more work; the second pass gives that work its
    // turn.
    QApplication::processEvents();
    QApplication::processEvents();
}

void ControllerFixture::previewShowsTimelineAt(qint64 time)
{
    // The floating divisor keeps the fraction: 1500 seeks to 1.5, where whole-number division
    // would give 1.
    preview.setPlayerResource(timeline().timelineStream(), {.seek = time / 1000.0});
    settle();
}

int ControllerFixture::playheadPixel() const
{
    return _controller->playerSync().playheadPixel();
}

}  // namespace timelinetest
