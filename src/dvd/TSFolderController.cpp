// SPDX-License-Identifier: GPL-3.0-or-later
#include "dvd/TSFolderController.h"

#include "dvd/DFBuilderHelp.h"
#include "dvd/DFMenuPage.h"
#include "dvd/DVDCommonFun.h"
#include "dvd/DVDNotices.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "platform/LockedFolder.h"
#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QThread>
#include <QtDebug>

namespace {

// Sets up the build of a VIDEO_TS folder and keeps the process-wide work folder it uses.
// createTSfold puts the stored settings and a menu page into a new DFBuilderHelp and starts it;
// makeTS, the builder's callback, posts the progress. The work folder and its path are shared by
// the static methods, and both are used only under the mutex.
QMutex g_tmpFolderMutex;
platform::LockedFolder g_tmpFolder;
QString g_tmpFolderPath;

constexpr int kMenuButtonSize = 30;

// Work folders are named by this, the number of the process that made them, "-" and a random
// part.
QString tmpFolderPrefix()
{
    return ProductFolderName + QStringLiteral("-DVDTempDir-");
}

}  // namespace

TSFolderController::TSFolderController(QObject* parent) : QObject(parent)
{
    // A build still running when the program quits is ended and its output removed.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { builderHelp_.reset(); });
}

TSFolderController::~TSFolderController() = default;

QString TSFolderController::tmpFolder()
{
    QMutexLocker lock(&g_tmpFolderMutex);
    if (!g_tmpFolder.valid()) {
        const QString temporary = QDir::tempPath();
        g_tmpFolder = platform::LockedFolder::make(temporary, tmpFolderPrefix());
        g_tmpFolderPath = temporary + QLatin1Char('/') + g_tmpFolder.name();
    }
    // The path keeps its old text after a removal, so the folder's validity decides what is
    // returned.
    return g_tmpFolder.valid() ? g_tmpFolderPath : QString();
}

void TSFolderController::removeTmpFolder()
{
    QMutexLocker lock(&g_tmpFolderMutex);
    g_tmpFolder = platform::LockedFolder();
}

void TSFolderController::removeStaleTmpFolders()
{
    platform::LockedFolder::removeLeftovers(QDir::tempPath(), tmpFolderPrefix());
}

void TSFolderController::createTSfold(const QString& outputFolder)
{
    if (QThread::currentThread() != thread()) {
        // Only outputFolder is captured: the other settings are read when the queued call runs,
        // not when it was made.
        QMetaObject::invokeMethod(
            this, [this, outputFolder] { createTSfold(outputFolder); }, Qt::QueuedConnection);
        return;
    }
    WriteLog(QStringLiteral("Begin create tsFolder!\n"));
    // The old builder must be gone before the new one is made; the assignment below alone would
    // construct the new one first.
    builderHelp_.reset();
    builderHelp_ = std::make_unique<DFBuilderHelp>();

    const bool ntsc = paramEncode_.video.dwNorm == kNormNTSC;
    builderHelp_->SetVideoFormatType(ntsc ? DFVideoFormatNTSC : DFVideoFormatPAL);
    // The frame heights of NTSC and PAL DVD video.
    const int menuHeight = ntsc ? 480 : 576;

    menuPagesCount_ = 1;
    for (int page = 0; page < menuPagesCount_; ++page) {
        menuPage_ = std::make_unique<DFMenuPage>();
        if (eumMenuType_ == 2)
            menuPage_->setMenuVob(strEmptyMenuPath_);
        const tagRECT frame = DVDCommonFun::nsRectToRECT(QRectF(0, 0, kMenuButtonSize, kMenuButtonSize), menuHeight);
        for (const QString& path : arrVideoPaths_)
            menuPage_->addFrame(path, frame);
        // menuPage_ keeps ownership and holds one page at a time; the builder gets a plain
        // pointer.
        builderHelp_->AddMenuPage(menuPage_.get());
    }
    // makeTS is static, so it gets the builder itself as context and casts it back; any other
    // pointer here would break that cast.
    builderHelp_->SetProgressCallbackPtr(&TSFolderController::makeTS, builderHelp_.get());
    builderHelp_->SetVideoAspectType(eumRatio_ == 0 ? DFVideoAspect16x9 : DFVideoAspect4x3);
    builderHelp_->SetEmptyMenu(true);
    // Comes last, because the build starts here and needs the settings made above.
    builderHelp_->Build(outputFolder, tmpFolder());
}

void TSFolderController::stop()
{
    // Stop leads to a final report; resetting the builder, as createTSfold does, ends the build
    // silently.
    if (builderHelp_)
        builderHelp_->Stop();
}

void TSFolderController::makeTS(void* context)
{
    const DFBuildProgress progress = static_cast<const DFBuilderHelp*>(context)->GetProgress();
    notice::ExportDVDCreateTSFolderProgress.postOnMainThread({}, progress, true);
    qInfo("make tsfolder spumux:%d,author:%d,result:%d", progress.spumux, progress.author,
          static_cast<int>(progress.result));
}
