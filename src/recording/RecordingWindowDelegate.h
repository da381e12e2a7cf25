// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

namespace recording {

// What the recording windows tell the window that opened them (the main window), on the main
// thread. A voice-over's file goes onto the timeline's record track, a camera movie into the
// media library.
class RecordingWindowDelegate {
public:
    virtual ~RecordingWindowDelegate() = default;

    // The voice-over window: a recording's file was made and is being written; its time 0 is
    // `startClockUs` on the capture clock (the monotonic clock in microseconds), so the sound
    // taken at startClockUs + t lands t after the recording's place on the timeline.
    virtual void startAudioRecordingToOutputFile(const QString& path, int64_t startClockUs) {}
    // The voice-over window: `milliseconds` recorded so far into `path`.
    virtual void recordingAudioProgress(qint64 milliseconds, const QString& path) {}
    // The voice-over window: the file plays (finished without error, or properly despite one).
    virtual void finishRecordingAudioToOutputFile(const QString& path) {}
    // The camera window: a finished movie that plays.
    virtual void finishRecordingVideoToOutputFile(const QString& path) {}
};

}  // namespace recording
