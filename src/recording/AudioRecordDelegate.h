// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace recording {

// What an AudioRecord tells its owner, on the main thread.
class AudioRecordDelegate {
public:
    virtual ~AudioRecordDelegate() = default;

    // A recording started (its path is the recorder's outputFilePath()).
    virtual void startRecordingToOutputFile(const QString& path) {}
    // Seconds recorded so far.
    virtual void recordingProgress(double seconds, const QString& path) {}
    // The recording ended; `failed` when an error left a file that does not play.
    virtual void finishRecordingToOutputFile(bool failed) {}
    // The microphone went away while recording: an alert follows.
    virtual void pausePlayer() {}
};

}  // namespace recording
