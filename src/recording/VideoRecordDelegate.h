// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace recording {

// What a VideoRecord tells its owner, on the main thread.
class VideoRecordDelegate {
public:
    virtual ~VideoRecordDelegate() = default;

    virtual void startRecordingVideoToOutputFile() {}
    // Seconds recorded so far.
    virtual void recordingVideoProgress(double seconds) {}
    // The recording ended; `failed` when an error left a file that does not play.
    virtual void finishRecordingVideoForError(bool failed) {}
};

}  // namespace recording
