// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/RecorderMakers.h"

#include "recording/AudioRecordWindowController.h"
#include "recording/RecordVideoWindowController.h"
#include "recording/RecordingWindowDelegate.h"
#include "shell/EditorWindows.h"
#include "shell/MainWndController.h"
#include "shell/RecorderHost.h"

namespace {

// Hands a recording window's reports to the main window's recorder host; lives as long as the
// window.
class MainWindowRecordingReports : public QObject, public recording::RecordingWindowDelegate {
public:
    // The window is the QObject parent and deletes this object with itself. The host is only
    // referenced, so it must outlive the window.
    MainWindowRecordingReports(RecorderHost& host, QObject* window) : QObject(window), _host(host) {}

    void startAudioRecordingToOutputFile(const QString& path, int64_t startClockUs) override
    {
        _host.startAudioRecordingToOutputFile(path, startClockUs);
    }
    void recordingAudioProgress(qint64 milliseconds, const QString& path) override
    {
        _host.recordingAudioProgress(milliseconds, path);
    }
    void finishRecordingAudioToOutputFile(const QString& path) override
    {
        _host.finishRecordingAudioToOutputFile(path);
    }
    void finishRecordingVideoToOutputFile(const QString& path) override
    {
        _host.finishRecordingVideoToOutputFile(path);
    }

private:
    RecorderHost& _host;
};

// One body serves both recorders: `Window` needs a constructor taking the provider and a parent,
// and a setDelegate() that accepts a RecordingWindowDelegate. The maker keeps the bare `provider`
// pointer, so a provider that is not null must live as long as windows may be made from it.
template <class Window>
EditorWindows::Maker recorderMaker(recording::CaptureDeviceProvider* provider)
{
    return [provider](const EditorWindows::Request& request) -> QWidget* {
        auto* window = new Window(provider, request.mainWindow);
        // A request without a host still gets its window, but no delegate is set, so no reports
        // reach a RecorderHost.
        if (request.recorderHost)
            window->setDelegate(new MainWindowRecordingReports(*request.recorderHost, window));
        return window;
    };
}

}  // namespace

void installRecorderMakers(MainWndController& controller, recording::CaptureDeviceProvider* provider)
{
    // The kinds must be those RecorderHost asks for. Without a maker for AudioRecorder,
    // clickAudioRecord() returns at its first test and opens nothing.
    controller.editorWindows().setMaker(EditorWindows::AudioRecorder,
                                        recorderMaker<recording::AudioRecordWindowController>(provider));
    controller.editorWindows().setMaker(EditorWindows::VideoRecorder,
                                        recorderMaker<recording::RecordVideoWindowController>(provider));
}
