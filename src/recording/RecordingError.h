// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace recording {

// Why a recording ended early, as its finish report tells the recording window.
struct RecordingError {
    enum Code {
        DeviceDisconnected = 1,  // a device being recorded went away
        DiskFull,                // the disk holding the recording is (almost) full
        FolderNotWritable,       // the recording's file could not be made
        NoRecordingDevice,       // nothing was selected to record from
        EncoderUnavailable,      // H.264 or AAC encoding is missing
        WriteFailed,             // writing the file failed
        NothingRecorded,         // the recording ended before anything reached it
        DeviceUnavailable,       // a chosen device cannot be opened
    };

    // The error with its text from the strings table.
    static RecordingError make(Code code, bool recordingSuccessfullyFinished);
    // A recording that cannot start: the device `name` cannot be opened, for `reason` (the
    // system's message).
    static RecordingError deviceUnavailable(const QString& name, const QString& reason);
    // A recording interrupted because the device `name` went away or stopped delivering.
    static RecordingError deviceDisconnected(const QString& name, bool recordingSuccessfullyFinished);

    Code code = WriteFailed;
    QString localizedDescription;
    // The file was still finished properly: what was recorded up to the error plays. A window
    // keeps such a recording (and hands it on) after showing the error.
    bool recordingSuccessfullyFinished = false;
};

}  // namespace recording
