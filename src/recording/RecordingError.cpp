// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/RecordingError.h"

#include "platform/Bundle.h"

namespace recording {

// Builds the errors that a finish report carries: a code, a text from the strings table and
// whether the file was still finished properly. The text starts as the write failure's, which
// therefore also serves a code outside the switch. deviceUnavailable() fills a device name and
// reason into the text made here, while deviceDisconnected() uses a separate text that names the
// device.
RecordingError RecordingError::make(Code code, bool recordingSuccessfullyFinished)
{
    const char* key = "RecordingWriteFailed";
    switch (code) {
    case DeviceDisconnected: key = "RecordingDeviceDisconnected"; break;
    case DiskFull: key = "RecordingDiskFull"; break;
    case FolderNotWritable: key = "RecordingFolderNotWritable"; break;
    case NoRecordingDevice: key = "RecordingNoDevice"; break;
    case EncoderUnavailable: key = "RecordingEncoderUnavailable"; break;
    case NothingRecorded: key = "RecordingNothingRecorded"; break;
    case DeviceUnavailable: key = "RecordingDeviceUnavailable"; break;
    case WriteFailed: break;
    }
    return {code, platform::LocalizedString(QString::fromLatin1(key)), recordingSuccessfullyFinished};
}

RecordingError RecordingError::deviceUnavailable(const QString& name, const QString& reason)
{
    RecordingError error = make(DeviceUnavailable, false);
    // Both values go in with one call, so a "%2" inside the device name is not taken for the place
    // of the reason.
    error.localizedDescription = error.localizedDescription.arg(name, reason);
    return error;
}

RecordingError RecordingError::deviceDisconnected(const QString& name, bool recordingSuccessfullyFinished)
{
    return {DeviceDisconnected, platform::LocalizedString(QStringLiteral("RecordingNamedDeviceDisconnected")).arg(name),
            recordingSuccessfullyFinished};
}

}  // namespace recording
