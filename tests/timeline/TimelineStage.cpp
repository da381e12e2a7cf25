// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimelineStage.h"

#include "TimelineTestSupport.h"
#include "model/project/TrackType.h"
#include "timeline/ClipView.h"
#include "timeline/TimelineView.h"
#include "timeline/TrackView.h"
#include "timeline/VideoClipView.h"

#include <QTest>

namespace timelinetest {

namespace {

// One track row of the stage: its type and index together identify it, and the height is in
// pixels.
struct RowEntry {
    TrackType type;
    int index;
    int height;
};

// The rows are handed to the view in this order. Their heights add up to 289, which is less than
// the view's minimum height of 400.
constexpr RowEntry kRows[] = {{TrackType::Video, 0, 69}, {TrackType::Effect, 0, 26}, {TrackType::PIP, 0, 58},
                              {TrackType::PIP, 1, 58},   {TrackType::Title, 0, 26},  {TrackType::Audio, 0, 26},
                              {TrackType::Music, 0, 26}};

}  // namespace

// Builds the rows before the view is told to lay them out, then puts the view in a scroll area,
// which takes ownership of it.
TimelineStage::TimelineStage() : view(new TimelineView), controller(*view)
{
    loadSlices();
    view->setDelegate(&controller);
    view->resize(2000, 10);
    view->setMinHeight(400);
    for (const RowEntry& entry : kRows) {
        auto* track = new TrackView;
        track->setTrackType(entry.type);
        track->setTrackIndex(entry.index);
        track->resize(2000, entry.height);
        rows.append(track);
    }
    view->setArrTrackViews(rows);
    view->flushViews();
    area.setWidget(view);
    // With no frame and no scroll bars the visible part fills the whole 1000 by 400 window, so
    // points given to the mouse helpers need no offset for either.
    area.setFrameShape(QFrame::NoFrame);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.resize(1000, 400);
    area.show();
    area.activateWindow();
    (void)QTest::qWaitForWindowActive(&area);
}

// The view is looked up through the scroll area, which gives null if the view is already gone.
TimelineStage::~TimelineStage()
{
    // The clip views go with their rows; nothing may report to the controller meanwhile.
    if (auto* shown = qobject_cast<TimelineView*>(area.widget()))
        shown->setDelegate(nullptr);
}

// Both type and index must match, as there are two picture-in-picture rows; null means no such
// row.
TrackView* TimelineStage::row(TrackType trackType, int trackIndex) const
{
    for (TrackView* track : rows) {
        if (track->trackType() == trackType && track->trackIndex() == trackIndex)
            return track;
    }
    return nullptr;
}

// The row must be one of those in kRows, since its height is read. The x position is relative to
// the row, and the clip fills the row's height.
ClipView* TimelineStage::addClip(TrackType trackType, int trackIndex, const char* name, int x, int width, bool focus)
{
    TrackView* track = row(trackType, trackIndex);
    ClipView* clip = trackType == TrackType::Video ? new VideoClipView(track) : new ClipView(track);
    clip->setDelegate(&controller);
    clip->setStrName(QString::fromLatin1(name));
    clip->setTrackType(trackType);
    clip->setPiptrackIndex(trackIndex);
    // Only the video and picture-in-picture rows get a clip type of their own; clips on all other
    // rows, titles and effects included, are given the audio type.
    clip->setClipType(trackType == TrackType::Video ? ClipType::Video
                      : trackType == TrackType::PIP ? ClipType::PIPVideo
                                                    : ClipType::Audio);
    // The index counts clips over all rows in the order they are added: the first gets 0, the next
    // 1, whichever row they are on.
    clip->setClipIndex(static_cast<int>(clips.size()));
    clip->setGeometry(x, 0, width, track->height());
    clip->setFocus(focus);
    clip->show();
    clips.append(clip);
    view->setArrClipViews(clips);
    return clip;
}

// The handle exists because the constructor has already shown the area.
QWindow* TimelineStage::window() const
{
    return area.windowHandle();
}

// The event goes to the window rather than to one widget, so Qt picks the receiver as it does for
// a real mouse. Points are in window coordinates, and a drag is press, moveTo and release in that
// order.
void TimelineStage::press(const QPoint& point) const
{
    QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, point);
}

void TimelineStage::release(const QPoint& point) const
{
    QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, point);
}

void TimelineStage::moveTo(const QPoint& point) const
{
    QTest::mouseMove(window(), point);
}

}  // namespace timelinetest
