// SPDX-License-Identifier: GPL-3.0-or-later
#include "dvd/DVDExportSteps.h"

#include "dialogs/InfoAlertController.h"
#include "dvd/BurnMoreDiscWndController.h"
#include "dvd/DVDBurnController.h"
#include "dvd/DiscDrive.h"
#include "dvd/DiscDriveMonitor.h"
#include "dvd/MakeISOControl.h"
#include "dvd/TSFolderController.h"
#include "export/EncodeParamFill.h"
#include "export/ExportModalRunner.h"
#include "export/ExportPipeline.h"
#include "export/ExportTaskRules.h"
#include "model/core/FileHelpers.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace {

using platform::localized;

// Takes a converted movie through the disc steps as a chain of callbacks: start() begins the
// folder build, and a finished step adds its share to the start progress before the next one
// begins. Results come back as notifications, task callbacks or from a copy worker, and the
// handlers check the pipeline pointer, the cancel flag or a running flag before they act. A failed
// copy is logged and passed over, while a failed folder build, image or burn ends the export. The
// roads meet in dvdExportFinished(), which lets go of the pipeline and then reports to it.
constexpr double kFurtherDiscBurnShare = 98;

}  // namespace

DVDExportSteps::DVDExportSteps(QWidget* window)
    : _window(window), _burnMoreDiscWndCtl(std::make_unique<BurnMoreDiscWndController>(window))
{
    platform::NotificationCenter& centre = platform::NotificationCenter::defaultCenter();
    notice::ExportDVDCreateTSFolderProgress.observe(
        {}, [this](const DFBuildProgress& progress) { createTSFolderProgress(progress); }, this, centre);
    notice::ExportDVDBurnProgress.observe(
        {}, [this](const BurnProgress& progress) { burnDVDProgress(progress); }, this, centre);
    centre.addObserver(
        ExportDVDBurnDidFinishNotification, {}, [this](const platform::Notification&) { burnDVDDidFinished(); }, this);
    // The running check sits in this handler and not in burnDVDDidFailed(), because
    // burnISOToDisc() also calls that method directly. The progress and finish handlers make the
    // same check themselves.
    notice::ExportDVDBurnDidFaild.observe(
        {},
        [this](const BurnFailure& failure) {
            if (_burning)
                burnDVDDidFailed(failure);
        },
        this, centre);
}

DVDExportSteps::~DVDExportSteps()
{
    // The handlers capture this, so their registrations have to go before the object does.
    platform::NotificationCenter::defaultCenter().removeObserversOf(this);
}

QString DVDExportSteps::temporaryFolder() const
{
    return TSFolderController::tmpFolder();
}

void DVDExportSteps::removeTemporaryFolder()
{
    TSFolderController::removeTmpFolder();
}

ExportRequest& DVDExportSteps::request() const
{
    // The pointer is followed without a check, so this may be called only between start() and the
    // moment dvdExportFinished() drops the pipeline.
    return _pipeline->request();
}

void DVDExportSteps::addShareToStart(double share)
{
    if (_pipeline)
        _pipeline->generateTaskStartProgress(share);
}

// The bar at the step's start plus `fraction` (0 to 1) of the step's share.
void DVDExportSteps::setProgressWithin(double share, double fraction)
{
    // With a start of 40, a share of 20 and a fraction of 0.5 the bar stands at 50.
    _pipeline->stepProgress().setProgress(request().taskStartProgress + fraction * share);
}

void DVDExportSteps::beginTask(ExportTask task, const char* descriptionKey, const char* fallback)
{
    // The folder build, the image and the burn come through here. The copies set the task type
    // directly instead and leave the task index and the description as they are.
    ++request().currentTaskIndex;
    if (descriptionKey)
        _pipeline->stepProgress().setTaskDescription(
            _pipeline->computeTaskDescription(localized(descriptionKey, fallback)));
    _pipeline->setTaskType(task);
}

QString DVDExportSteps::outputName(const QString& text)
{
    QString name = text.trimmed();
    // A slash would split the name into folders and a null character would end it early in a
    // system call: "Trip 1/2" becomes "Trip 1_2". The test for an empty name comes afterwards, so
    // that text made of null characters alone also ends as "Untitled".
    name.replace(QLatin1Char('/'), QLatin1Char('_')).remove(QChar(0));
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return QStringLiteral("Untitled");
    return name;
}

bool DVDExportSteps::start(ExportPipeline& pipeline, const ExportRequest& request)
{
    const ExportRequest::DVD& dvd = request.dvd;
    // False means that no output was asked for: nothing was begun and the pipeline was not stored.
    // The argument serves this check alone, since the later steps read the pipeline's own request.
    if (!dvd.burn && !dvd.saveAsFolder && !dvd.saveAsMedia && !dvd.saveAsISO)
        return false;
    _pipeline = &pipeline;
    if (!_tsfolderCtl)
        _tsfolderCtl = std::make_unique<TSFolderController>();
    // The pipeline has to be stored by now, because createTSFolder() reads the request through it.
    createTSFolder();
    return true;
}

// ---------------------------------------------------------------------------------------------
// The VIDEO_TS folder and its copies

void DVDExportSteps::createTSFolder()
{
    EncodeParam param{};
    flushDVDEncodeParam(&param, request().dvd);
    const bool pal = request().dvd.pal;
    // PAL pictures on a DVD have 576 lines and NTSC ones 480, so the blank menu movie has to
    // follow the TV system.
    _tsfolderCtl->setEmptyMenuPath(platform::Bundle::mainBundle().pathForResource(
        pal ? QStringLiteral("blank720x576") : QStringLiteral("blank720x480"), QStringLiteral("mpg")));
    _tsfolderCtl->setVideoPaths({request().convertedFilePath});
    _tsfolderCtl->setParamEncode(param);
    _tsfolderCtl->setEumMenuType(2);
    _tsfolderCtl->setEumRatio(request().dvd.aspect4x3 ? 1 : 0);
    const QString output = AutoRenameItem(temporaryFolder() + QStringLiteral("/Untitled"));
    // The copies and the image step find the folder through this path, so it must be the name
    // AutoRenameItem() returned and not the one that was asked for.
    request().tsFolderPath = output;
    // Raised before the build starts, since createTSFolderProgress() ignores notices that arrive
    // while it is off.
    _buildingTSFolder = true;
    beginTask(ExportTask::MakeTSFolder, "TaskTypeMakingTSFolderDescription", "Making DVD folder...");
    _tsfolderCtl->createTSfold(output);
}

void DVDExportSteps::createTSFolderProgress(const DFBuildProgress& progress)
{
    if (!_buildingTSFolder || !_pipeline || _pipeline->stepProgress().taskCanceled())
        return;
    // The author value counts in percent: 50 with a share of 30 puts the bar 15 above the step's
    // start.
    setProgressWithin(request().shares.makeTSFolder, progress.author / 100.0);
    const DFBuildResult result = progress.result;
    if (result == DFBuildFailed || result == DFBuildInputMissing || result == DFBuildStopped) {
        // Lowered before the handler runs, so that another notice from the same build cannot end
        // the step twice.
        _buildingTSFolder = false;
        createTSFolderDidFailed();
    } else if (result == DFBuildFinished) {
        _buildingTSFolder = false;
        createTSFolderDidFinished();
    }
}

void DVDExportSteps::createTSFolderDidFailed()
{
    WriteLog(QStringLiteral("create tsFolder failed!\n"));
    if (!_pipeline->stepProgress().taskCanceled())
        dvdExportFinished();
}

void DVDExportSteps::createTSFolderDidFinished()
{
    if (_pipeline->stepProgress().taskCanceled())
        return;
    WriteLog(QStringLiteral("create tsFolder succeed!\n"));
    // The steps from here on read the built folder, so the converted movie can go before the
    // copies and the image take up disk room.
    QFile::remove(request().convertedFilePath);
    addShareToStart(request().shares.makeTSFolder);
    // The copies end on a later turn of the event loop, so what follows them is passed in as a
    // callback. The callback adds the step's share even when the step was skipped, and the next
    // step therefore starts from the same progress either way.
    copyTSFolder([this] {
        addShareToStart(request().shares.copyTSFolder);
        copyDVDMedia([this] {
            addShareToStart(request().shares.copyDVDMedia);
            // A burn takes an image as its source, so one is made even when no ISO file was asked
            // for.
            if (request().dvd.saveAsISO || request().dvd.burn)
                createISO();
            else
                dvdExportFinished();
        });
    });
}

void DVDExportSteps::copyInBackground(std::function<bool()> copy, std::function<void(bool)> done)
{
    auto* watcher = new QFutureWatcher<bool>(this);
    ++_copiesRunning;
    // With this as the context the callback runs on this object's thread, not on the worker, so
    // `done` may touch the pipeline and the request.
    connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher, done = std::move(done)] {
        --_copiesRunning;
        // deleteLater() keeps the watcher alive until control is back in the event loop, so its
        // result can still be read below.
        watcher->deleteLater();
        done(watcher->result());
    });
    // Set after the connection is made, so that a copy which ends at once is not missed.
    watcher->setFuture(QtConcurrent::run(std::move(copy)));
}

bool DVDExportSteps::copyFolder(const FolderCopy& copy)
{
    const QString& target = copy.target;
    const QDir from(copy.source);
    // An existing target is refused and not merged into. The clean-up below relies on that when it
    // removes the whole target.
    if (!from.exists() || QFileInfo::exists(target) || !QDir().mkpath(target)) {
        return false;
    }
    bool copied = true;
    QDirIterator it(copy.source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (copied && it.hasNext()) {
        const QFileInfo item(it.next());
        // The relative path keeps the tree: VIDEO_TS/A.VOB below the source lands at
        // VIDEO_TS/A.VOB below the target.
        const QString destination = target + QLatin1Char('/') + from.relativeFilePath(item.filePath());
        copied =
            item.isDir() && !item.isSymLink() ? QDir().mkpath(destination) : QFile::copy(item.filePath(), destination);
    }
    if (!copied)
        QDir(target).removeRecursively();
    return copied;
}

void DVDExportSteps::copyTSFolder(const std::function<void()>& next)
{
    const ExportRequest& req = request();
    const QString folder = req.dvd.folderPath;
    // A folder that FolderExist() denies is treated like one not asked for: no result line is
    // added and the chain goes on.
    if (!req.dvd.saveAsFolder || !FolderExist(folder)) {
        next();
        return;
    }
    _pipeline->setTaskType(ExportTask::CopyTSFolder);
    const QString source = req.tsFolderPath;
    const QString target = AutoRenameItem(folder + QLatin1Char('/') + outputName(req.dvd.name));
    // The worker gets its own copies of both paths, so it does not reach into the request from its
    // thread.
    copyInBackground([copy = FolderCopy{.source = source, .target = target}] { return copyFolder(copy); },
                     [this, target, next](bool copied) {
                         if (copied) {
                             _pipeline->stepProgress().addFinishedTaskFilePath(target);
                             _pipeline->stepProgress().addTask(
                                 localized("SaveAsDVDFolderTaskMsg", "Creating DVD Folder is "), true);
                         } else {
                             WriteLog(QStringLiteral("Copy TSFolder Failed"));
                         }
                         // Called after success and failure alike, since a copy that fails does
                         // not hold up the steps after it.
                         next();
                     });
}

void DVDExportSteps::copyDVDMedia(const std::function<void()>& next)
{
    const ExportRequest& req = request();
    const QString folder = req.dvd.mediaPath;
    if (!req.dvd.saveAsMedia) {
        next();
        return;
    }
    _pipeline->setTaskType(ExportTask::CopyDVDMedia);
    if (!FolderExist(folder)) {
        next();
        return;
    }
    const QString source = req.tsFolderPath;
    // A .dvdmedia package is a folder with that suffix, so the plain folder copy serves here too.
    const QString target =
        AutoRenameItem(folder + QLatin1Char('/') + outputName(req.dvd.name) + QStringLiteral(".dvdmedia"));
    copyInBackground([copy = FolderCopy{.source = source, .target = target}] { return copyFolder(copy); },
                     [this, target, next](bool copied) {
                         if (copied) {
                             WriteLog(QStringLiteral("Copy DVDMedia Succeed"));
                             _pipeline->stepProgress().addFinishedTaskFilePath(target);
                             _pipeline->stepProgress().addTask(
                                 localized("SaveAsDVDMediaTaskMsg", "Creating DVDMedia is "), true);
                         } else {
                             WriteLog(QStringLiteral("Copy DVDMedia Failed"));
                         }
                         next();
                     });
}

// ---------------------------------------------------------------------------------------------
// The image and its copy

void DVDExportSteps::createISO()
{
    // Made once and kept for later exports. The tool path is handed over at that moment only, so
    // setISOMakerPath() has an effect just before the first image.
    if (!_isoCtl) {
        _isoCtl = std::make_unique<MakeISOControl>(this);
        if (!_isoMakerPath.isEmpty())
            _isoCtl->setMkisoPath(_isoMakerPath);
    }
    beginTask(ExportTask::MakeISO, "TaskTypeMakingISODescription", "Making ISO image...");
    const QString image = AutoRenameItem(temporaryFolder() + QStringLiteral("/Untitled.iso"));
    // This is the working image, which the copy and the burns read. The similar dvd.isoPath is the
    // folder that the copy goes into.
    request().isoPath = image;
    WriteLog(QStringLiteral("begin create iso!\n"));
    const QFileInfo info(image);
    _isoCtl->translateToIso(request().tsFolderPath, info.absolutePath(), info.fileName(), request().dvd.name);
}

void DVDExportSteps::taskDidProgress(DCTask*, float percent)
{
    if (!_pipeline || _pipeline->stepProgress().taskCanceled())
        return;
    // The percentage is cut to a whole number first, so 49.9 counts as 49.
    setProgressWithin(request().shares.makeISO, static_cast<int>(percent) / 100.0);
}

// A failed image ends the road: its line stays failed, its copy and the burn are skipped.
void DVDExportSteps::taskDidFinish(DCTask*, const std::optional<DCError>& error)
{
    if (!_pipeline || _pipeline->stepProgress().taskCanceled())
        return;
    if (error) {
        WriteLog(QStringLiteral("create iso failed: %1").arg(error->userInfo.value(DCErrorLogKey).toString()));
        _pipeline->stepProgress().addTask(localized("SaveAsISOTaskMsg", "Creating ISO is "), false);
        dvdExportFinished();
        return;
    }
    WriteLog(QStringLiteral("create iso succeed!\n"));
    copyISO();
}

void DVDExportSteps::copyISO()
{
    addShareToStart(request().shares.makeISO);
    const ExportRequest& req = request();
    const QString folder = req.dvd.isoPath;
    if (!req.dvd.saveAsISO || !FolderExist(folder)) {
        // A skipped copy still adds its share, so the burn starts from the same progress with or
        // without it.
        addShareToStart(req.shares.copyISO);
        copyISOFinished();
        return;
    }
    _pipeline->setTaskType(ExportTask::CopyISO);
    const QString source = req.isoPath;
    const QString target =
        AutoRenameItem(folder + QLatin1Char('/') + outputName(req.dvd.name) + QStringLiteral(".iso"));
    copyInBackground(
        [source, target] {
            const bool copied = QFile::copy(source, target);
            if (!copied)
                QFile::remove(target);  // a full disk leaves a partial copy
            return copied;
        },
        [this, target](bool copied) {
            if (copied) {
                _pipeline->stepProgress().addFinishedTaskFilePath(target);
                _pipeline->stepProgress().addTask(localized("SaveAsISOTaskMsg", "Creating ISO is "), true);
            } else {
                WriteLog(QStringLiteral("Copy ISO Failed"));
            }
            addShareToStart(request().shares.copyISO);
            copyISOFinished();
        });
}

void DVDExportSteps::copyISOFinished()
{
    const QString image = request().isoPath;
    WriteLog(QStringLiteral("actual iso file size:%1 bytes").arg(QFileInfo(image).size()));
    if (!request().dvd.burn) {
        dvdExportFinished();
        return;
    }
    // While the mark is set, the handlers that check for a cancelled task stay silent.
    // burnISOToDisc() takes it back.
    _pipeline->stepProgress().setTaskCanceled(true);  // until the burn starts
    BurnMoreDiscWndController& prompt = *_burnMoreDiscWndCtl;
    prompt.setDevice(request().dvd.device);
    prompt.setBurnSpace(static_cast<double>(QFileInfo(image).size()));
    prompt.setAutoFreshTip(false);
    // A true answer starts the burn without a question, otherwise the user is asked. The drive and
    // the image size are handed over before that.
    if (prompt.freshMoreButtonState())
        burnISOToDisc();
    else
        showBurnPrompt(true);
}

// The prompt for a first disc (Cancel at the left, Burn) or a further one (More, No-thanks
// at the right).
void DVDExportSteps::showBurnPrompt(bool first)
{
    BurnMoreDiscWndController& prompt = *_burnMoreDiscWndCtl;
    prompt.setAutoFreshTip(false);
    if (first) {
        prompt.setMessageTip(localized("BurnMoreWindowFirstBurnDiscTip"));
        prompt.setNoThanksButtonAtRight(false);
        prompt.setNoThanksButtonTitle(localized("FirstBurnNoThanksButtonTitle", "Cancel"));
        prompt.setMoreButtonTitle(localized("FirstBurnMoreButtonTitle", "Burn"));
        prompt.setMoreButtonAction([this] { burnISOToDisc(); });
    } else {
        prompt.setMessageTip(localized("BurnMoreSecondBurnDiscTip"));
        prompt.setNoThanksButtonAtRight(true);
        prompt.setNoThanksButtonTitle(localized("NoThanksButtonTitle", "No,thanks"));
        prompt.setMoreButtonTitle(localized("BurnMoreButtonTitle", "More"));
        prompt.setMoreButtonAction([this] { burnMoreDisc(); });
        // The first prompt got its drive in copyISOFinished(), so it is handed over only for a
        // further disc.
        prompt.setDevice(request().dvd.device);
    }
    prompt.setNoThanksButtonAction([this] { cancelBurn(); });
    prompt.freshMoreButtonState();
    // The progress window makes way for the prompt, and burnISOToDisc() brings it back.
    _pipeline->stepProgress().closeProgressWindow();
    prompt.show();
    prompt.raise();
    prompt.activateWindow();
    prompt.freshMoreButtonState();
}

// ---------------------------------------------------------------------------------------------
// Burning

void DVDExportSteps::burnISOToDisc()
{
    WriteLog(QStringLiteral("start burn iso to disc"));
    // Forgets the previous disc, so that burnDVDProgress() again ignores out-of-range values until
    // the first real one.
    _bBurnDVDStarted = false;
    _pipeline->stepProgress().setTaskCanceled(false);
    if (!_dvdBurnCtl) {
        _dvdBurnCtl = std::make_unique<DVDBurnController>();
        if (!_burnerPath.isEmpty())
            _dvdBurnCtl->setBurnerPath(_burnerPath);
    }
    _burnMoreDiscWndCtl->hide();
    _pipeline->stepProgress().showProgressWindow();
    beginTask(ExportTask::BurnDVD, "TaskTypeBurningDescription", "Burning DVD...");
    // Raised before beginBurn(), because the burn notices are dropped while it is off.
    _burning = true;
    const ExportRequest& req = request();
    // A burn that cannot begin is reported by the return value, so the failure handler is called
    // by hand, with an empty tip.
    if (!_dvdBurnCtl->beginBurn(req.isoPath, req.dvd.burnSpeed, req.dvd.device)) {
        burnDVDDidFailed(
            {localized("Burn Failed", "Unsupported ISO disc image, please select a standard DVD Video image file."),
             {}});
    }
}

void DVDExportSteps::burnDVDProgress(const BurnProgress& progress)
{
    if (!_burning)
        return;
    double fraction = progress.fraction;
    qInfo("burn progress:%f", fraction);
    // A value outside 0 to 1 is ignored before the first valid one and counts as full after it:
    // -1, 0.3, 1.2 gives no move, then 0.3, then 1.
    if (fraction >= 0 && fraction <= 1)
        _bBurnDVDStarted = true;
    else if (!_bBurnDVDStarted)
        return;
    else
        fraction = 1;
    setProgressWithin(request().shares.burnDVD, fraction);
}

void DVDExportSteps::burnDVDDidFinished()
{
    if (!_burning)
        return;
    _burning = false;
    WriteLog(QStringLiteral("burn did succeed"));
    ExportStepProgress& progress = _pipeline->stepProgress();
    progress.doSleepOperation();
    addShareToStart(request().shares.burnDVD);
    progress.addTask(localized("BurningDVDTaskMsg", "Burning DVD is "), true);
    progress.setProgress(100);
    // The prompt would wait for an answer, so with a shutdown planned the export ends without
    // offering a further disc.
    if (!progress.isShutDownWhenFinishTask())
        showBurnPrompt(false);
    else
        dvdExportFinished();
}

void DVDExportSteps::burnDVDDidFailed(const BurnFailure& failure)
{
    // Lowered before the alert, because events are still handled while a modal alert is up and a
    // second failure notice would otherwise open another one.
    _burning = false;
    qInfo().noquote() << "burnDidFailed,status:" << failure.title << failure.tip;
    InfoAlertController alert(_window);
    alert.setAlertPanelMessage(
        {.message = failure.title, .informative = failure.tip, .defaultButton = localized("OK", "OK")});
    ExportModalRunner::current().runModal(alert);
    _pipeline->stepProgress().addTask(localized("BurningDVDTaskMsg", "Burning DVD is "), false);
    dvdExportFinished();
}

void DVDExportSteps::burnMoreDisc()
{
    // For the bar a further disc is a run of its own: it starts at 0 and the burn alone covers 98
    // of the 100 points. The rest comes from the setProgress(100) in burnDVDDidFinished().
    request().taskStartProgress = 0;
    _pipeline->stepProgress().setProgress(0);
    request().shares.burnDVD = kFurtherDiscBurnShare;
    _burnMoreDiscWndCtl->hide();
    _pipeline->stepProgress().showProgressWindow();
    burnISOToDisc();
}

void DVDExportSteps::cancelBurn()
{
    // Declining a disc is the user's choice, so the result alert is switched off before the export
    // ends.
    _pipeline->stepProgress().setShowTaskResultAlert(false);
    dvdExportFinished();
}

void DVDExportSteps::dvdExportFinished()
{
    // The pointer is null once an export has ended, so a second call does nothing.
    if (!_pipeline)
        return;
    DiscDrive* drive = request().dvd.device;
    // Only a disc that is present and still blank is ejected here.
    if (drive && drive->status().present() && drive->status().blank)
        DiscDriveMonitor::shared().eject(drive);
    _burnMoreDiscWndCtl->hide();
    // The pointer and the flags are reset before the pipeline is told. isRunning() is then already
    // false inside exportFinished(), and an export started from there would not have its state
    // overwritten afterwards.
    ExportPipeline* pipeline = std::exchange(_pipeline, nullptr);
    _buildingTSFolder = false;
    _burning = false;
    pipeline->exportFinished();
}
