// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportPipeline.h"

#include "dialogs/InfoAlertController.h"
#include "dialogs/TQCommon.h"
#include "engine/interfaces/IMediaStream.h"
#include "export/ConvertedFilesList.h"
#include "export/EncodeParamFill.h"
#include "export/ExportMediaFiles.h"
#include "export/ExportModalRunner.h"
#include "export/ExportPipelineHost.h"
#include "export/ExportProgressWndController.h"
#include "export/ExportResultAlert.h"
#include "export/ExportSizeCheck.h"
#include "export/ExportSizePage.h"
#include "export/ExportTaskRules.h"
#include "export/MediaConverterControl.h"
#include "model/core/FileHelpers.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/project/CommonTimeline.h"
#include "model/project/TrackType.h"
#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"
#include "platform/UsageStatistics.h"
#include "player/MyPlayer.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtDebug>

#include <ctime>

namespace {

using platform::localized;

// Drives an export from the start button to its end. ok() checks that it can start,
// preprocessExport() builds the request, and convert() starts the converter, whose progress and
// end come back as notices. A finished conversion ends a file export, while a DVD or upload export
// goes on through the host. exportFinished() closes a started run and puts back the shared
// settings it changed. The flags _exportFinished, _stopping and _askingToCancel decide whether a
// button press or notice is acted on, dropped or, for a conversion's end, kept for later.
void count(const char* group, const QString& item)
{
    platform::UsageStatistics::current().commIncreaseDataCollect(QString::fromLatin1(group), item);
}

void countValue(const char* group, const QString& value)
{
    platform::UsageStatistics::current().autoCreatedIncreaseDataCollect(QString::fromLatin1(group), value);
}

ExportSizeCheck::Kind sizeKindOf(ExportType exportType)
{
    switch (exportType) {
    case ExportType::Devices: return ExportSizeCheck::Kind::Devices;
    case ExportType::YouTube: return ExportSizeCheck::Kind::YouTube;
    case ExportType::Facebook: return ExportSizeCheck::Kind::Facebook;
    case ExportType::DVD: return ExportSizeCheck::Kind::DVD;
    default: return ExportSizeCheck::Kind::Formats;
    }
}

QString outputMethodOf(ExportType exportType)
{
    switch (exportType) {
    case ExportType::Devices: return QStringLiteral("output_device");
    case ExportType::YouTube: return QStringLiteral("output_youtube");
    case ExportType::Facebook: return QStringLiteral("output_facebook");
    case ExportType::DVD: return QStringLiteral("output_dvd");
    default: return QStringLiteral("output_format");
    }
}

// For these types the converted file is the result itself, so the export ends with the conversion;
// the others have a further step.
bool isFileExport(ExportType exportType)
{
    return exportType == ExportType::Formats || exportType == ExportType::Devices;
}

bool isUpload(ExportType exportType)
{
    return exportType == ExportType::YouTube || exportType == ExportType::Facebook;
}

// The DVD export's request in the log: the estimate, the chosen outputs, where each goes with
// its disk's free space, and the disc's name.
void logDVDRequest(const ExportRequest::DVD& request, double megabytes)
{
    qInfo().noquote() << QStringLiteral("export to dvd info list-----");
    qInfo().noquote() << QStringLiteral("estimated size:%1 MB-----").arg(megabytes, 0, 'f', 6);
    for (const auto& [chosen, name] : {std::pair{request.saveAsFolder, "DVD Folder"},
                                       {request.saveAsMedia, "DVD Media"},
                                       {request.saveAsISO, "ISO"},
                                       {request.burn, "Burning"}})
        qInfo().noquote() << QStringLiteral("export to %1:%2-----").arg(QLatin1String(name)).arg(int(chosen));
    for (const auto& [path, name] : {std::pair{request.folderPath, "DVD Folder"},
                                     {request.mediaPath, "DVD Media"},
                                     {request.isoPath, "DVD ISO"}}) {
        // A free space that cannot be read is logged as 0 bytes, the same as a full disk.
        if (!path.isEmpty())
            qInfo().noquote() << QStringLiteral("export to %1 disk:%2-freeSpace:%3 Bytes-----")
                                     .arg(QLatin1String(name), path)
                                     .arg(freeSpaceForPath(path).value_or(0));
    }
    qInfo().noquote() << QStringLiteral(" dvd Tilte:%1----").arg(request.name);
}

}  // namespace

ExportPipeline::ExportPipeline(ExportPipelineHost& host, QWidget* mainWindow)
    : _host(host), _progressWindow(new ExportProgressWndController(mainWindow))
{
    _progressWindow->setDelegate(this);
    auto& center = platform::NotificationCenter::defaultCenter();
    notice::ConvertProgress.observe(
        {}, [this](const ConversionProgress& progress) { convertProgress(progress); }, this, center);
    notice::ConvertDidEnd.observe(
        {}, [this](const ConversionEnd& end) { convertDidEnd(end); }, this, center);
    notice::ConvertDidFailed.observe(
        {}, [this](const ConversionEnd& end) { convertDidFailed(end); }, this, center);
    // This asks the host for its export type, so the host has to be able to answer exportType()
    // while the pipeline is still being constructed.
    setTaskType(ExportTask::None);
}

ExportPipeline::~ExportPipeline()
{
    // The observers go first, so that a notice from the conversion being stopped below does not
    // reach an object that is being destroyed.
    platform::NotificationCenter::defaultCenter().removeObserversOf(this);
    // A conversion still running is stopped and waited for before its control goes.
    if (_converterControl)
        _converterControl->StopAndWait();
    delete _progressWindow;
}

ExportProgressWndController& ExportPipeline::progressWindow() const
{
    return *_progressWindow;
}

ExportStepProgress& ExportPipeline::stepProgress() const
{
    return *_progressWindow;
}

// Each check returns before _exportFinished is cleared, so a refused start leaves no run to close.
// Once the flag is cleared, the run has to end through exportFinished(), or no later start would
// be accepted.
void ExportPipeline::ok()
{
    if (_stopping || !_exportFinished) {
        qInfo() << "An export is still running or stopping; the start waits for its end";
        return;
    }
    // Comes before the pages are read, so that a field still being edited is settled first.
    _host.finishEdit();
    if (CommonTimeline::defaultCommonTimeline().timelineLength() <= 0) {
        qInfo() << "The timeline is empty: nothing to export";
        return;
    }
    // A file gone from its place would export as black and silence: the export does not start.
    _mediaFiles = ExportMediaFiles::used(CommonTimeline::defaultCommonTimeline().program());
    if (const QStringList missing = ExportMediaFiles::missing(_mediaFiles); !missing.isEmpty()) {
        qWarning() << "Export not started: media files cannot be found:" << missing;
        showAlert(ExportMediaFiles::missingAlert(missing));
        return;
    }
    _exportTaskFailed = false;
    // Counted before the remaining checks, so a start they refuse is in the figures too.
    countStart();
    const ExportType type = _host.exportType();
    if (type == ExportType::DVD && !_host.isCanExport())
        return;
    // Uploads are left out because uploadOutputPath() picks their folder and falls back to one it
    // makes itself.
    if (isFileExport(type) || type == ExportType::DVD) {
        const QString message = _host.makeOutputFolderWritable();
        if (!message.isEmpty()) {
            showAlert({message, {}, false});
            return;
        }
    }
    ExportSizePage* page = _host.exportPage();
    if (!page)
        return;
    const QVariantMap streams = CommonTimeline::defaultCommonTimeline().timelineStream();
    const ExportSizeCheck sizeCheck(
        {MyPlayer::streamOf(streams, kVideoStreamKey), MyPlayer::streamOf(streams, kAudioStreamKey)});
    // Only a DVD export makes its work folder; one that does not start takes it away again.
    if (!sizeCheck.isHasEnoughSpace(sizeKindOf(type), *page,
                                    type == ExportType::DVD ? _host.dvdTemporaryFolder() : QString())) {
        _host.removeDvdTemporaryFolder();
        return;
    }
    {
        // The stopping thread holds this mutex while it waits for the converter, so the flag
        // cannot change in the middle of a stop.
        std::lock_guard guard(_cancelingTask);
        _exportFinished = false;
    }
    _progressWindow->initUI();
    _progressWindow->setTaskDescription(localized("TaskTypePreparingDescription", "Preparing..."));
    _progressWindow->setTaskPaused(false);
    setTaskType(ExportTask::Preparing);
    preprocessExport();
}

void ExportPipeline::countStart()
{
    CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
    int pipTracks = timeline.PIPTrackCount();
    // Only the last track is looked at: three tracks with the third one empty count as two.
    if (pipTracks > 0 && timeline.allClipByTrackType({TrackType::PIP, pipTracks - 1}).empty())
        --pipTracks;
    countValue("pip_track_count", QString::number(pipTracks));
    const ExportType type = _host.exportType();
    count("output_method", outputMethodOf(type));
    if (isFileExport(type))
        countValue("output_format_name", _host.currentFormatName());
}

// Fills the request that the later steps read, then either starts the conversion or ends the run.
// The run is already marked as started here, so a refusal has to go through exportFinished() and
// not simply return.
void ExportPipeline::preprocessExport()
{
    _request = {};
    _streams = CommonTimeline::defaultCommonTimeline().timelineStream();
    // Power saving stays off for the length of the run; exportFinished() turns it on again.
    TQCommon::share().enablePowerSave(false);

    const ExportType type = _host.exportType();
    TaskShares shares = taskSharesFor(type);
    if (isUpload(type))
        _request.upload = _host.getUploadParam();
    if (type == ExportType::DVD) {
        _host.makeSureOutputFolderExist();
        if (ExportSizePage* page = _host.exportPage())
            _request.dvd = page->getDVDParam();
        const ExportRequest::DVD& dvd = _request.dvd;
        logDVDRequest(dvd, _host.exportPage() ? _host.exportPage()->estimatedSize() : 0.0);
        // The shares taken from the type are replaced here, because the steps of a DVD export
        // depend on which outputs were chosen.
        shares = dvdTaskShares(dvd.saveAsFolder, dvd.saveAsMedia, dvd.saveAsISO, dvd.burn);
        const std::pair<bool, const char*> outputs[] = {{dvd.saveAsFolder, "SaveAsDVDFolderTaskMsg"},
                                                        {dvd.saveAsMedia, "SaveAsDVDMediaTaskMsg"},
                                                        {dvd.saveAsISO, "SaveAsISOTaskMsg"},
                                                        {dvd.burn, "BurningDVDTaskMsg"}};
        for (const auto& [chosen, key] : outputs) {
            if (chosen)
                _progressWindow->addTask(localized(key), false);
        }
    }
    _request.shares = shares;
    // The limits are checked first, so a user who declines the length question is not taken
    // through the authorisation check as well.
    if (!checkUploadLimits() || (type == ExportType::YouTube && !_host.verifyYoutubeIsAuthorized())) {
        exportFinished();
        return;
    }
    convert();
}

// The limits are advice and not a bar: beyond one the user is asked, and OK lets the export go on.
// YouTube is judged by length alone, Facebook by length and estimated size. Other types pass at
// once.
bool ExportPipeline::checkUploadLimits()
{
    const ExportType type = _host.exportType();
    if (!isUpload(type))
        return true;
    const double seconds = getLengthOfVideoStream(MyPlayer::streamOf(_streams, kVideoStreamKey),
                                                  MyPlayer::streamOf(_streams, kAudioStreamKey));
    if (type == ExportType::YouTube) {
        return !isTooLongForYouTube(seconds)
               || askToGoOn(localized(
                   "YoutubeUploadVideoFileTooLong",
                   "Please make sure the video is less than 15 minutes if you want to upload it to YouTube."));
    }
    ExportSizePage* page = _host.exportPage();
    const ExportSizeCheck sizeCheck(
        {MyPlayer::streamOf(_streams, kVideoStreamKey), MyPlayer::streamOf(_streams, kAudioStreamKey)});
    // Without a page the size counts as 0, which leaves the length to decide.
    const double megabytes = page ? sizeCheck.estimatedSizeForMediaParameter(page->getEncodeParam()) : 0.0;
    const char* facebook =
        "Please make sure the video is less than 10 minutes and size of 100MB if you want to upload it to Facebook.";
    return !isOverFacebookLimit(seconds, megabytes) || askToGoOn(localized(facebook, facebook));
}

void ExportPipeline::showAlert(const ExportResultAlert& message)
{
    InfoAlertController alert(_host.exportWindow());
    alert.setAlertPanelMessage(
        {.message = message.message, .informative = message.informativeText, .defaultButton = localized("OK", "OK")});
    ExportModalRunner::current().runModal(alert);
}

bool ExportPipeline::askToGoOn(const QString& message)
{
    InfoAlertController alert(_host.exportWindow());
    alert.setAlertPanelMessage(
        {.message = message, .defaultButton = localized("OK", "OK"), .alternateButton = localized("Cancel", "Cancel")});
    // Only the default button means yes; any other result, such as closing the dialog, counts as
    // no.
    return ExportModalRunner::current().runModal(alert) == InfoAlertController::DefaultReturn;
}

// Chooses the output path and picture size, prepares the streams and starts the converter. A DVD
// export writes a work file from an encoding block made here; other types use the page's record.
// The call returns once the conversion has been started, and the rest of the run follows from the
// notices.
void ExportPipeline::convert()
{
    _host.timelineDataCollect();
    // The control is made for the first conversion and kept for later ones.
    if (!_converterControl)
        _converterControl = std::make_unique<MediaConverterControl>();
    _converterControl->setDelegate(this);
    const ExportType type = _host.exportType();
    MediaParameter record{};
    EncodeParam dvdBlock{};
    QString path;
    int width = 0, height = 0;
    if (type == ExportType::DVD) {
        path = AutoRenameItem(_host.dvdTemporaryFolder() + QStringLiteral("/temp.mpg"));
        flushDVDEncodeParam(&dvdBlock, _request.dvd);
        width = dvdBlock.video.nWidth;
        height = dvdBlock.video.nHeight;
        // The picture is drawn at the disc's display shape.
        width = int(height * (_request.dvd.aspect4x3 ? 4.0 / 3.0 : 16.0 / 9.0) + 0.9999);
    } else {
        // The call also fills the record, so the size can be read only after it.
        path = convertedOutputPath(record);
        width = record.video.nWidth;
        height = record.video.nHeight;
    }
    Q_ASSERT_X(!path.isEmpty(), "convert", "output file path is nil");
    // The timeline keeps this size until exportFinished() sets the preview size again.
    CommonTimeline::defaultCommonTimeline().setStreamRenderSize(QSizeF(width, height));
    IMediaStream* video = MyPlayer::streamOf(_streams, kVideoStreamKey);
    IMediaStream* audio = MyPlayer::streamOf(_streams, kAudioStreamKey);
    // Both streams are rewound, so that the conversion begins at the start wherever they stood
    // before. Either may be absent.
    for (IMediaStream* stream : {video, audio}) {
        if (stream)
            stream->SetPosition(0);
    }
    _converterControl->setConverterStream({video, audio});
    _request.convertedFilePath = path;
    // Raised before computeTaskDescription() reads it further down for the text of the progress
    // window.
    ++_request.currentTaskIndex;
    // Has to come before start(), because the notice handlers drop whatever arrives while the task
    // is not Converting.
    setTaskType(ExportTask::Converting);
    // No percent equals -1, so the first progress notice, even one at 0, looks for the media
    // files.
    _mediaCheckedAt = -1;
    // The DVD block is passed directly; for the other types the converter already has the record
    // from convertedOutputPath().
    if (type == ExportType::DVD)
        _converterControl->start(path, dvdBlock);
    else
        _converterControl->start(path, 0);
    countConversion(path, width, height);
    qInfo().noquote() << QStringLiteral("save converted file to:%1").arg(path);
    _progressWindow->setProgress(_request.taskStartProgress);
    const QString converting = localized("TaskTypeConvertingDescription", "Converting");
    _progressWindow->setTaskDescription(isFileExport(type)
                                            ? QStringLiteral("%1(%2)").arg(converting, QFileInfo(path).fileName())
                                            : computeTaskDescription(converting));
    exportDidStart();
}

// Does three things in one call: copies the page's settings into the caller's record, gives that
// record to the converter, and answers the path to write to. Without a page the path is empty and
// the record stays untouched.
QString ExportPipeline::convertedOutputPath(MediaParameter& record)
{
    ExportSizePage* page = _host.exportPage();
    if (!page)
        return {};
    record = page->getEncodeParam();
    _converterControl->setConverParameterSet(&record);
    if (isUpload(_host.exportType()))
        return uploadOutputPath();
    _host.makeSureOutputFolderExist();
    return AutoRenameItem(page->getOutputFullPath());
}

QString ExportPipeline::uploadOutputPath() const
{
    // Facebook uploads use this folder too. It has to exist and be both readable and writable;
    // failing one of these, the "Upload" folder under the product's movies folder takes its place
    // and is made if needed.
    QString folder = g_dicPreferences.value(PreYoutubeUploadFolderKey).toString();
    if (!FolderExist(folder) || !ItemReadable(folder) || !ItemWritable(folder)) {
        folder = MoviesProductFolder() + QStringLiteral("/Upload");
        MakeSureFolderExist(folder);
    }
    const QString name = safeUploadFileName(_request.upload.title);
    return AutoRenameItem(folder + QLatin1Char('/') + name + QStringLiteral(".mp4"));
}

void ExportPipeline::countConversion(const QString& path, int width, int height)
{
    const ExportType type = _host.exportType();
    countValue("output_name", type == ExportType::DVD ? _request.dvd.name : QFileInfo(path).fileName());
    // For uploads only the name is counted.
    if (isUpload(type))
        return;
    const double seconds = getLengthOfVideoStream(MyPlayer::streamOf(_streams, kVideoStreamKey),
                                                  MyPlayer::streamOf(_streams, kAudioStreamKey));
    // For a DVD this is the display size that convert() worked out, for example 1024*576 for a PAL
    // disc at 16:9, and not the encoded 720*576.
    countValue("output_resolution", QStringLiteral("%1*%2").arg(width).arg(height));
    // The seconds are cut to whole ones first: 125.7 seconds give "2min5s".
    countValue("output_time", QStringLiteral("%1min%2s").arg(int(seconds) / 60).arg(int(seconds) % 60));
    countValue("output_time_range", outputTimeRange(seconds));
    if (ExportSizePage* page = _host.exportPage())
        countValue("output_video_size", outputSizeRange(page->estimatedSize()));
}

void ExportPipeline::exportDidStart()
{
    _host.exportDidStart();
    _progressWindow->setProgress(0);
    _progressWindow->showProgressWindow();
}

void ExportPipeline::convertProgress(const ConversionProgress& progress)
{
    // A notice can arrive after the run has moved on or while it is being stopped; such a notice
    // must not move the bar.
    if (_taskType != ExportTask::Converting || _progressWindow->taskCanceled() || _stopping)
        return;
    const int percent = progress.percent;
    _progressWindow->setProgress(taskProgress(_request.taskStartProgress, _request.shares.convert, percent));
    // The files are looked for once per percent: one that has gone stops the conversion now
    // rather than at its end, as what is left of the clip would be black and silence.
    if (percent == _mediaCheckedAt || _askingToCancel)
        return;
    _mediaCheckedAt = percent;
    if (const QStringList missing = ExportMediaFiles::missing(_mediaFiles); !missing.isEmpty()) {
        qWarning() << "Conversion stopped: media files went during it:" << missing;
        // The alert and the failure flag are set before the stop begins, because the run ends
        // later in exportFinished(), which reads the flag. From the stop on, further conversion
        // notices are ignored.
        _progressWindow->setInformationAlert(ExportMediaFiles::missingAlert(missing));
        _exportTaskFailed = true;
        count("Output_fail_rate", QStringLiteral("outport_fail_count"));
        cancelTaskInBackground(ExportTask::Converting);
    }
}

// Checks the result before anything uses it, then goes on by type: a file export ends here, and a
// DVD or upload export ends here only when its next step did not start. Otherwise that step has to
// end the run later.
void ExportPipeline::convertDidEnd(const ConversionEnd& end)
{
    if (_taskType != ExportTask::Converting || _stopping)
        return;
    // The cancel question is still open, so the end is kept until the user has answered.
    // handleDeferred() replays it if the export goes on.
    if (_askingToCancel) {
        _deferred = DeferredEnd{false, end};
        return;
    }
    qInfo() << "Convert Succeed!";
    if (_progressWindow->taskCanceled())
        return;
    const ExportType type = _host.exportType();
    const QString path = _request.convertedFilePath;
    // A file that went during the conversion was rendered as black and silence from where the
    // renderer could no longer read it: the output is not the project's, and goes.
    if (const QStringList missing = ExportMediaFiles::missing(_mediaFiles); !missing.isEmpty()) {
        qWarning() << "Conversion output dropped: media files went during it:" << missing;
        QFile::remove(path);
        failConversion(ExportMediaFiles::missingAlert(missing));
        return;
    }
    // The DVD file is only material for the disc steps and lies in the work folder that
    // exportFinished() removes, so it is not listed as a result.
    if (type != ExportType::DVD)
        addConvertedFile(path);
    // Moves the start on by the conversion's share, so that the next step's progress continues
    // from there.
    generateTaskStartProgress(_request.shares.convert);
    if (isFileExport(type)) {
        _progressWindow->setInformationAlert(ExportResultAlert{localized("ConvertSucceed", "Conversion is successful!"),
                                                               localized("ExportSucceedAlertMessage"), false});
        exportFinished();
    } else if (type == ExportType::DVD) {
        if (!_host.startDVDSteps(_request))
            exportFinished();
    } else if (!_host.uploadConvertedFile(path)) {
        exportFinished();
    }
}

void ExportPipeline::addConvertedFile(const QString& path)
{
    ConvertedFilesList(g_dicPreferences.value(OutputPlistFilePathKey).toString()).add(path);
    _progressWindow->addFinishedTaskFilePath(path);
}

// Picks the most specific reason: missing media files first, then a full disk, then the general
// message. The files are looked for again here because their loss may itself be what made the
// conversion fail.
void ExportPipeline::convertDidFailed(const ConversionEnd& end)
{
    if (_taskType != ExportTask::Converting || _stopping)
        return;
    if (_askingToCancel) {
        _deferred = DeferredEnd{true, end};
        return;
    }
    const QStringList missing = ExportMediaFiles::missing(_mediaFiles);
    if (!missing.isEmpty())
        failConversion(ExportMediaFiles::missingAlert(missing));
    else if (end.diskFull)
        failConversion({localized("ConvertDiskFull", "The conversion failed: the disk is full."), QString(), false});
    else
        failConversion({localized("ConvertFailed", "The conversion is failed, please contact the Customer Service."),
                        QString(), true});
}

void ExportPipeline::failConversion(const ExportResultAlert& alert)
{
    // Set before exportFinished(), which would otherwise count the run as a success.
    _exportTaskFailed = true;
    count("Output_fail_rate", QStringLiteral("outport_fail_count"));
    qInfo() << "Convert failed!";
    if (_progressWindow->taskCanceled())
        return;
    _progressWindow->setInformationAlert(alert);
    exportFinished();
}

// Works as a switch: the window's paused state decides the direction and is flipped at the end, so
// a second call undoes the first. cancelTask() relies on this. For a task that can be neither
// paused nor resumed it returns early and leaves the state alone.
void ExportPipeline::pauseTask(ExportProgressWndController* sender)
{
    (void)sender;
    qInfo() << "pause task";
    const bool paused = _progressWindow->taskPaused();
    if (_taskType == ExportTask::Uploading)
        _host.pauseUpload(!paused);
    else if (_taskType == ExportTask::Converting && _converterControl)
        paused ? _converterControl->Resume() : _converterControl->Pause();
    else
        return;
    _progressWindow->setTaskPaused(!paused);
}

// Holds the task while the user is asked. An answer other than OK puts things back as they were;
// OK marks the run as cancelled and starts the stop.
void ExportPipeline::cancelTask(ExportProgressWndController* sender)
{
    if (_stopping || _exportFinished)
        return;
    // Remembered so that declining resumes only what this call paused; a task the user had paused
    // before stays paused.
    const bool wasPaused = _progressWindow->taskPaused();
    if (!wasPaused)
        pauseTask(sender);
    qInfo().noquote() << QStringLiteral("cancel task alert begin:%1 clocks").arg(long(std::clock()));
    InfoAlertController alert(_progressWindow);
    alert.setAlertPanelMessage({.message = localized("Warning:", "Warning:"),
                                .informative = localized("Task is still in progress, are you sure to cancel it?",
                                                         "Task is still in progress, are you sure to cancel it?"),
                                .defaultButton = localized("OK", "OK"),
                                .alternateButton = localized("Cancel", "Cancel")});
    // The dialog's loop still delivers notices, and a conversion may end while it runs. With this
    // flag set the end is stored and not acted on behind the question.
    _askingToCancel = true;
    const int answer = ExportModalRunner::current().runModal(alert);
    _askingToCancel = false;
    if (answer != InfoAlertController::DefaultReturn) {
        if (!wasPaused)
            pauseTask(sender);
        // Runs after the flag is cleared, or the handlers would only store the same end again.
        handleDeferred();
        return;
    }
    qInfo().noquote() << QStringLiteral("cancel task alert end ok:%1 clocks").arg(long(std::clock()));
    // The user chose to cancel, so an end that arrived meanwhile no longer counts. A file it
    // completed is removed in endStoppedExport().
    _deferred.reset();
    _progressWindow->setTaskCanceled(true);
    cancelTaskInBackground(_taskType);
}

void ExportPipeline::handleDeferred()
{
    if (!_deferred)
        return;
    // Copied and cleared before the replay, so that the stored end is handled once even if a
    // handler leads back here.
    const DeferredEnd deferred = *_deferred;
    _deferred.reset();
    if (deferred.failed)
        convertDidFailed(deferred.end);
    else
        convertDidEnd(deferred.end);
}

// Ends the run according to its task. An upload, or a task with no converter at work, finishes at
// once. A conversion is stopped on a thread of its own, because StopAndWait() blocks and would
// freeze the window; endStoppedExport() then completes the run.
void ExportPipeline::cancelTaskInBackground(ExportTask task)
{
    if (task == ExportTask::Uploading) {
        // Stopping an upload only aborts its request: nothing to wait for.
        qInfo() << "Cancel Upload";
        _host.stopUpload();
        exportFinished();
        return;
    }
    if (task != ExportTask::Converting || !_converterControl) {
        exportFinished();
        return;
    }
    // The export ends once the converter has stopped and removed its partial file; the
    // window stays responsive meanwhile, with nothing left to press.
    _stopping = true;
    _progressWindow->setCanPause(false);
    _progressWindow->setCanCancel(false);
    MediaConverterControl* control = _converterControl.get();
    // The thread uses the control through a plain pointer, so _converterControl must not be reset
    // or replaced while it runs.
    QThread* thread = QThread::create([this, control] {
        std::lock_guard guard(_cancelingTask);
        const std::clock_t begin = std::clock();
        qInfo().noquote() << QStringLiteral("clocks per second:%1").arg(long(CLOCKS_PER_SEC));
        qInfo().noquote() << QStringLiteral("cancel task begin time:%1 clocks").arg(long(begin));
        qInfo() << "Cancel Convert";
        control->StopAndWait();
        const std::clock_t end = std::clock();
        qInfo().noquote() << QStringLiteral("cancel task end time:%1 clocks").arg(long(end));
        qInfo().noquote() << QStringLiteral("cancel task spend time:%1 clocks").arg(long(end - begin));
    });
    // With this object as receiver, Qt queues the call to the object's own thread, where the
    // window may be touched. Connecting before start() makes sure the signal is not missed.
    connect(thread, &QThread::finished, this, &ExportPipeline::endStoppedExport);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void ExportPipeline::endStoppedExport()
{
    // A conversion that completed just before the stop leaves a whole file: a cancelled
    // export keeps nothing.
    const QString& path = _request.convertedFilePath;
    if (!path.isEmpty() && QFile::exists(path))
        QFile::remove(path);
    _stopping = false;
    // Listeners are told before the run is closed: _exportFinished is set only in the call below,
    // so a start made directly from this signal would be turned away.
    emit stopFinished();
    exportFinished();
}

// Closes a run however it ended and undoes what it changed: render size, power saving, task state,
// held streams and the DVD work folder. A second call does nothing, so paths that may both reach
// this point do not close the run twice. The request itself stays until preprocessExport() resets
// it.
void ExportPipeline::exportFinished()
{
    if (_exportFinished)
        return;
    if (!_progressWindow->taskCanceled() && !_exportTaskFailed)
        count("Output_fail_rate", QStringLiteral("output_success_count"));
    CommonTimeline::defaultCommonTimeline().setStreamRenderSize(QSizeF(g_PreviewVideoWidth, g_PreviewVideoHeight));
    {
        std::lock_guard guard(_cancelingTask);
        _exportFinished = true;
    }
    _progressWindow->closeProgressWindow();
    _progressWindow->allTaskDidFinished();
    setTaskType(ExportTask::None);
    // Releases the streams held for the run; the next one fetches its own.
    _streams.clear();
    _mediaFiles.clear();
    _host.removeDvdTemporaryFolder();
    _host.exportDidFinish();
    TQCommon::share().enablePowerSave(true);
}

void ExportPipeline::setTaskType(ExportTask task)
{
    _taskType = task;
    const TaskButtons buttons = taskButtons(task, _host.exportType());
    // A rule that gives no value for a button leaves it as it was.
    if (buttons.canPause)
        _progressWindow->setCanPause(*buttons.canPause);
    if (buttons.canCancel)
        _progressWindow->setCanCancel(*buttons.canCancel);
}

// Adds a finished step's share to the running start. From a start of 0, a share of 40 puts the
// start of the next step, and the bar, at 40.
void ExportPipeline::generateTaskStartProgress(double share)
{
    _request.taskStartProgress += share;
    _progressWindow->setProgress(_request.taskStartProgress);
}

QString ExportPipeline::computeTaskDescription(const QString& text) const
{
    return taskDescription(text, _request.currentTaskIndex, _request.shares.taskCount);
}

double ExportPipeline::getLengthOfVideoStream(IMediaStream* video, IMediaStream* audio)
{
    return ExportSizeCheck::lengthOfStreams(video, audio);
}
