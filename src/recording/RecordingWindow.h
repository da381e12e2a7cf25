// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recording/MediaRecordDelegate.h"

#include <QDialog>

#include <memory>

class ImageButton;
class MyCustomButton;
class QLabel;
class ResourceBackgroundViewEX;

namespace recording {

class CaptureDeviceProvider;
class MediaRecord;
class RecordingWindowDelegate;

// What the voice-over and camera windows share: a modal dialog over its own capture engine,
// with a Record/Stop switch, the elapsed time, a Done/OK button and a themed background.
// Each recording's file is kept from its start report to its finish report and handed to the
// window's delegate once, when it plays: finished without an error, or with one whose
// recording still finished properly. An error shows as a sheet on the window.
//
// Done (also the close button and Escape) stops a recording, waits with the event loop running
// for its finish report (at most kFinishWaitMs), so that the file is handed on before the
// window goes, then closes the engine and ends the modal run.
class RecordingWindow : public QDialog, public MediaRecordDelegate {
    Q_OBJECT

public:
    static constexpr int kFinishWaitMs = 5000;

    ~RecordingWindow() override;

    void setDelegate(RecordingWindowDelegate* delegate) { _delegate = delegate; }
    RecordingWindowDelegate* delegate() const { return _delegate; }
    MediaRecord& engine() const { return *_engine; }

    ImageButton* recordButton() const { return _recordButton; }
    QLabel* timeField() const { return _timeField; }
    MyCustomButton* okButton() const { return _okButton; }
    ResourceBackgroundViewEX* backgroundView() const { return _background; }
    // The file of the recording in progress; empty once it was handed on or dropped.
    QString currentFile() const { return _currentFile; }
    // From the Record request until its finish report.
    bool isAwaitingFinish() const { return _awaitingFinish; }

    // Done / OK: see the class comment.
    void finishAndClose();

    void startRecordingVideoToOutputFile(const QUrl& file) override;
    void recordingVideoProgress(double seconds) override;
    void finishRecordingVideoForError(const std::optional<RecordingError>& error) override;
    void recordingDevicesDidChanged() override;

    void reject() override { finishAndClose(); }

signals:
    // A recording's finish report was handled.
    void recordingFinished();

protected:
    // A window over an engine listing the devices of `provider` (the system's without one).
    RecordingWindow(CaptureDeviceProvider* provider, bool onlyAudio, QWidget* parent);

    // Asks the engine for a recording; its reports follow.
    void startEngineRecording();
    // Asks the engine to stop; Record stays off and disabled until the finish report, so that
    // one recording is finished before the next begins.
    void stopEngineRecording();
    // Record is on while a recording can start (canStartRecording) or runs: off without a
    // device to record from (the device menus say so), while a recording stops and closing.
    // A chosen device that cannot be opened leaves Record on: a recording asked for shows why
    // it cannot start.
    void refreshRecordButton();
    virtual bool canStartRecording() const;
    // Sets the window's title, the frame of "BrandType" 1, and the text colour of "EditViewTextColor"
    // on `texts`; the background takes "EditBackgroundColor".
    void applyLook(const QString& title, const QList<QWidget*>& texts);

    // The subclass's steps at each report, after the shared ones.
    virtual void recordingStarted(const QString& path) = 0;
    virtual void recordingProgressed(double seconds, const QString& path)
    {
        Q_UNUSED(seconds)
        Q_UNUSED(path)
    }
    virtual void recordingEnded() = 0;
    virtual void handOn(const QString& path) = 0;
    virtual void resetRecordingDevices() = 0;
    // Done stops a countdown.
    virtual void stopCounting() {}
    // The name of the error sheet's log line.
    virtual QString errorLogLine() const = 0;

    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<MediaRecord> _engine;
    RecordingWindowDelegate* _delegate = nullptr;
    ResourceBackgroundViewEX* _background;
    ImageButton* _recordButton;
    QLabel* _timeField;
    MyCustomButton* _okButton;
    QString _currentFile;
    bool _awaitingFinish = false;
    bool _closing = false;
};

}  // namespace recording
