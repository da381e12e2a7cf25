// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/TimelineVoiceOver.h"

#include "model/project/CommonTimeline.h"
#include "timeline/ClipView.h"
#include "timeline/DragFlagView.h"
#include "timeline/ScaleAndVernierView.h"
#include "timeline/TimelineFocus.h"
#include "timeline/TimelinePreview.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewController.h"
#include "timeline/VisibleArea.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

// Ties a voice-over recording to the timeline through a start time in milliseconds and one flag
// that gates the start, progress and stop calls. Starting takes the playhead's time, sets the
// preview going and turns off the ruler's player notifications; progress calls then move bar,
// playhead and ruler from the recorded seconds alone. Stopping without a file ends the recording
// at once, while a file goes to the importer and the flag stays set until recordingImported() has
// placed the playhead.
void TimelineVoiceOver::startAudioRecord(int64_t captureStartUs)
{
    if (_isAudioRecord)
        return;
    _startTime = std::max<qint64>(0, _controller.playerSync().curVernierTime());
    // The preview takes seconds, so a start of 2500 ms is passed as 2.5.
    if (TimelinePreview* preview = _controller.playerCtrl())
        preview->playInStep(double(_startTime) / 1000.0, captureStartUs);
    _controller.timelineView()->startAudioRecord();
    _isAudioRecord = true;
    _controller.scaleAndVernierView()->disablePlayerProcessNotification(true);
}

void TimelineVoiceOver::audioRecordProcessChanging(double seconds)
{
    if (!_isAudioRecord)
        return;
    // Negative seconds count as 0 and fractions of a millisecond are cut: a start of 2000 with 1.5
    // s recorded ends at 3500.
    const qint64 end = _startTime + static_cast<qint64>(std::max(0.0, seconds) * 1000.0);
    const TimelineGeometry& geometry = _controller.geometry();
    const int startPixel = geometry.timeToPixel(_startTime);
    const int endPixel = geometry.timeToPixel(end);
    TimelineView& trackArea = *_controller.timelineView();
    // The bar starts at the recording's start as the zoom now draws it.
    for (DragFlagView* bar : trackArea.dragFlagViews())
        bar->move(startPixel, bar->y());
    trackArea.audioRecordProcessChanging(endPixel - startPixel);
    // The playhead call takes a pixel here, the ruler call the time in milliseconds.
    _controller.playerSync().flushSeekPositionViewPositionWithTime(endPixel);
    _controller.scaleAndVernierView()->setCurrentTime(end);
    const QRect shown = VisibleArea::of(trackArea);
    // The view is centred again only once the end has left it; a pixel right on either edge still
    // counts as shown.
    if (endPixel < shown.x() || endPixel > shown.x() + shown.width())
        _controller.playerSync().centreTrackAreaOn(endPixel);
}

void TimelineVoiceOver::audioRecordFinished(const QString& path)
{
    if (!_isAudioRecord)
        return;
    if (TimelinePreview* preview = _controller.playerCtrl(); preview && preview->isPlaying())
        preview->setPlaying(false);
    _controller.timelineView()->audioRecordFinished();
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        _controller.importer().addFiles({path}, {TrackType::Record, 0}, _startTime, true);
        return;
    }
    _isAudioRecord = false;
    followPreviewAgain();
}

void TimelineVoiceOver::recordingImported()
{
    ClipView* recorded = _controller.needReloadTimelineEx();
    const TimelineFocus::Span span = TimelineFocus::focusClipStartTimePositionAndDurationByClipView(recorded);
    // An import that placed nothing leaves the playhead where the recording started.
    const qint64 end = recorded ? span.position + span.duration : _startTime;
    TimelinePlayerSync& sync = _controller.playerSync();
    sync.seekPlayerToPositionWithUndoRedoAction(end);
    sync.setCurVernierTime(end);
    sync.flushSeekPositionViewPositionWithTime(_controller.geometry().timeToPixel(end));
    _controller.scaleAndVernierView()->setCurrentTime(end);
    // Recording ends only after the seek and the playhead are set, so the ruler ignores player
    // notices until then.
    _isAudioRecord = false;
    followPreviewAgain();
}

void TimelineVoiceOver::followPreviewAgain()
{
    _controller.scaleAndVernierView()->disablePlayerProcessNotification(false);
}
