// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class TimelineViewController;

// A voice-over recorded over the timeline: while it records, the preview plays in step with
// the recording's clock (the picture shown when a sound is taken is the timeline where that
// sound lands, however late the preview got going), the record bar grows on the record row
// from the playhead, and the playhead and the ruler follow the recording only (position
// notices are ignored). The finished file is imported onto the
// record track at the time the recording started; the playhead then stands at its end.
//
// The start is kept in milliseconds, so that the recording lands, and an undo puts the
// playhead back, exactly where it started whatever the zoom did meanwhile.
class TimelineVoiceOver {
public:
    explicit TimelineVoiceOver(TimelineViewController& controller) : _controller(controller) {}

    bool isAudioRecord() const { return _isAudioRecord; }
    // Where the recording started (ms); meaningful while isAudioRecord().
    qint64 startTime() const { return _startTime; }

    // A recording whose time 0 is `captureStartUs` on the capture clock (the monotonic clock,
    // microseconds) starts at the playhead; ignored while a recording runs.
    void startAudioRecord(int64_t captureStartUs);
    // `seconds` recorded so far (only while recording).
    void audioRecordProcessChanging(double seconds);
    // The recording stopped; `path` is its file. A file that is not there adds nothing and the
    // playhead follows the preview again.
    void audioRecordFinished(const QString& path);
    // The import of the recorded file ended (TimelineImport): rebuild, playhead at the end of
    // the new clip, following the preview again.
    void recordingImported();

private:
    void followPreviewAgain();

    TimelineViewController& _controller;
    bool _isAudioRecord = false;
    qint64 _startTime = 0;
};
