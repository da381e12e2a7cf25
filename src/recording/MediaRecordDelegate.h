// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recording/RecordingError.h"

#include <QUrl>

#include <optional>

namespace recording {

// What the capture engine tells its recording window; always on the main thread.
class MediaRecordDelegate {
public:
    virtual ~MediaRecordDelegate() = default;

    // The device lists were rebuilt (a device came or went).
    virtual void recordingDevicesDidChanged() {}
    // The new recording's file was made and its header written.
    virtual void startRecordingVideoToOutputFile(const QUrl& file) {}
    // Seconds recorded so far: above 0, at most ten times a second.
    virtual void recordingVideoProgress(double seconds) {}
    // The recording's file is closed: without an error, or with one whose
    // recordingSuccessfullyFinished says whether what was recorded plays.
    virtual void finishRecordingVideoForError(const std::optional<RecordingError>& error) {}
};

}  // namespace recording
