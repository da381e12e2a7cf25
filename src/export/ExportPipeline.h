// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/ConversionNotices.h"
#include "export/ExportProgressDelegate.h"
#include "export/ExportRequest.h"
#include "export/ExportResultAlert.h"
#include "export/ExportStepProgress.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <memory>
#include <mutex>
#include <optional>

class ExportPipelineHost;
class ExportProgressWndController;
class IMediaStream;
class MediaConverterControl;
class QWidget;
struct MediaParameter;

// One export, from the Share window's start button until its last task has ended, failed or
// been cancelled: the start checks (a media file of the timeline that has gone among them; one
// that goes during the conversion stops it and fails the export), the request with the tasks' shares of
// one progress bar, the upload limits, the conversion of the whole timeline through the
// converter control, the progress window, and the end with its after-task action. The display
// is kept awake meanwhile. A confirmed cancel stops the converter on a thread of its own; the
// export ends once the stop has finished (the partial file deleted, nothing listed), and no
// export starts meanwhile. An upload after the conversion is the host's upload steps' (paused,
// resumed and stopped through the host); a cancelled upload ends the export at once. Main
// thread only.
class ExportPipeline : public QObject, public ExportProgressDelegate {
    Q_OBJECT
public:
    // `mainWindow` is the window the progress window stands in front of.
    ExportPipeline(ExportPipelineHost& host, QWidget* mainWindow);
    ~ExportPipeline() override;

    // The start button: the checks, then the export. Nothing starts while a cancelled
    // export is still stopping.
    void ok();
    void preprocessExport();
    void convert();

    void convertProgress(const ConversionProgress& progress);
    void convertDidEnd(const ConversionEnd& end);
    void convertDidFailed(const ConversionEnd& end);

    void pauseTask(ExportProgressWndController* sender) override;
    void cancelTask(ExportProgressWndController* sender) override;

    // Ends the export once: counts, the preview's render size back, the progress window
    // closed and its after-task action run, the host told, the display free to sleep.
    void exportFinished();

    void setTaskType(ExportTask task);
    ExportTask taskType() const { return _taskType; }
    // Adds a finished task's share to the bar's start and shows the new start.
    void generateTaskStartProgress(double share);
    // `text` with "(index/count)" when the export counts two tasks or more.
    QString computeTaskDescription(const QString& text) const;
    // The longer stream's length in seconds; 0 without streams.
    static double getLengthOfVideoStream(IMediaStream* video, IMediaStream* audio);

    // Idle: no export runs or is stopping.
    bool isExportFinished() const { return _exportFinished && !_stopping; }
    bool isExportTaskFailed() const { return _exportTaskFailed; }
    // A step after the conversion failed (the export is not counted as a success).
    void setExportTaskFailed() { _exportTaskFailed = true; }
    // A cancelled export's stop is still running.
    bool isStopping() const { return _stopping; }
    // The request the current (or last) export built; the DVD and upload steps move its task
    // index, the bar's start and the paths on.
    const ExportRequest& request() const { return _request; }
    ExportRequest& request() { return _request; }
    ExportProgressWndController& progressWindow() const;
    // The progress window as the DVD and upload steps see it.
    ExportStepProgress& stepProgress() const;
    MediaConverterControl* converterControl() const { return _converterControl.get(); }

signals:
    // The stop of a cancelled conversion, or of one whose media file went, has finished (the
    // export ends right after).
    void stopFinished();

private:
    void exportDidStart();
    bool checkUploadLimits();
    // An alert with an OK button in front of the Share window.
    void showAlert(const ExportResultAlert& message);
    // Ends the conversion as failed (unless it was cancelled) with `alert` at the end.
    void failConversion(const ExportResultAlert& alert);
    bool askToGoOn(const QString& message);
    QString convertedOutputPath(MediaParameter& record);
    QString uploadOutputPath() const;
    void addConvertedFile(const QString& path);
    void cancelTaskInBackground(ExportTask task);
    void endStoppedExport();
    void countStart();
    void countConversion(const QString& path, int width, int height);
    void handleDeferred();

    ExportPipelineHost& _host;
    // Owned, unless its parent (the main window) goes first.
    QPointer<ExportProgressWndController> _progressWindow;
    std::unique_ptr<MediaConverterControl> _converterControl;
    ExportRequest _request;
    QVariantMap _streams;      // holds the timeline's streams while an export uses them
    QStringList _mediaFiles;   // the files the export reads, looked for again at its end
    int _mediaCheckedAt = -1;  // the conversion's percent when they were last looked for
    ExportTask _taskType = ExportTask::None;
    std::mutex _cancelingTask;
    bool _exportFinished = true;
    bool _exportTaskFailed = false;
    bool _stopping = false;
    bool _askingToCancel = false;
    // The end or failure that came while the cancel question was open.
    struct DeferredEnd {
        bool failed;
        ConversionEnd end;
    };
    std::optional<DeferredEnd> _deferred;
};
