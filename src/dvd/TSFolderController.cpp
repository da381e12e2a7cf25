// SPDX-License-Identifier: GPL-3.0-or-later
#include "dvd/TSFolderController.h"

#include "dvd/DFBuilderHelp.h"
#include "dvd/DFMenuPage.h"
#include "dvd/DVDCommonFun.h"
#include "dvd/DVDNotices.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtDebug>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QMutex g_tmpFolderMutex;
std::unique_ptr<QTemporaryDir> g_tmpFolder;

constexpr int kMenuButtonSize = 30;

// Work folders are named by this, the number of the process that made them, "-" and a random
// part; earlier versions named no process.
QString tmpFolderPrefix()
{
    return ProductFolderName + QStringLiteral("-DVDTempDir-");
}

// Whether the work folder `name` may be in use: it names a process that runs (as any user).
bool mayBeInUse(const QString& name)
{
    static const QRegularExpression process(QStringLiteral("^(\\d{1,9})-"));
    const QRegularExpressionMatch match = process.match(name.mid(tmpFolderPrefix().size()));
    if (!match.hasMatch())
        return false;
    const auto pid = static_cast<pid_t>(match.captured(1).toInt());
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

// Whether `path` is a folder of this user itself, not a link to one.
bool isOwnFolder(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)
           && status.st_uid == ::getuid();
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
    if (!g_tmpFolder || !g_tmpFolder->isValid())
        g_tmpFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QLatin1Char('/') + tmpFolderPrefix()
                                                      + QString::number(QCoreApplication::applicationPid())
                                                      + QStringLiteral("-XXXXXX"));
    return g_tmpFolder->isValid() ? g_tmpFolder->path() : QString();
}

void TSFolderController::removeTmpFolder()
{
    QMutexLocker lock(&g_tmpFolderMutex);
    g_tmpFolder.reset();
}

void TSFolderController::removeStaleTmpFolders()
{
    const QDir temporary(QDir::tempPath());
    for (const QString& name :
         temporary.entryList({tmpFolderPrefix() + QLatin1Char('*')}, QDir::Dirs | QDir::NoSymLinks)) {
        const QString path = temporary.filePath(name);
        if (!mayBeInUse(name) && isOwnFolder(path)) {
            qInfo().noquote() << "Removing the DVD work folder an earlier run left:" << path;
            QDir(path).removeRecursively();
        }
    }
}

void TSFolderController::createTSfold(const QString& outputFolder)
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, outputFolder] { createTSfold(outputFolder); }, Qt::QueuedConnection);
        return;
    }
    WriteLog(QStringLiteral("Begin create tsFolder!\n"));
    builderHelp_.reset();
    builderHelp_ = std::make_unique<DFBuilderHelp>();

    const bool ntsc = paramEncode_.video.dwNorm == kNormNTSC;
    builderHelp_->SetVideoFormatType(ntsc ? DFVideoFormatNTSC : DFVideoFormatPAL);
    const int menuHeight = ntsc ? 480 : 576;

    menuPagesCount_ = 1;
    for (int page = 0; page < menuPagesCount_; ++page) {
        menuPage_ = std::make_unique<DFMenuPage>();
        if (eumMenuType_ == 2)
            menuPage_->setMenuVob(strEmptyMenuPath_);
        const tagRECT frame = DVDCommonFun::nsRectToRECT(QRectF(0, 0, kMenuButtonSize, kMenuButtonSize), menuHeight);
        for (const QString& path : arrVideoPaths_)
            menuPage_->addFrame(path, frame);
        builderHelp_->AddMenuPage(menuPage_.get());
    }
    builderHelp_->SetProgressCallbackPtr(&TSFolderController::makeTS, builderHelp_.get());
    builderHelp_->SetVideoAspectType(eumRatio_ == 0 ? DFVideoAspect16x9 : DFVideoAspect4x3);
    builderHelp_->SetEmptyMenu(true);
    builderHelp_->Build(outputFolder, tmpFolder());
}

void TSFolderController::stop()
{
    if (builderHelp_)
        builderHelp_->Stop();
}

void TSFolderController::makeTS(void* context)
{
    DFBuildProgress progress;
    static_cast<const DFBuilderHelp*>(context)->GetProgress(progress.spumux, progress.author, progress.result);
    notice::ExportDVDCreateTSFolderProgress.postOnMainThread({}, progress, true);
    qInfo("make tsfolder spumux:%d,author:%d,result:%d", progress.spumux, progress.author,
          static_cast<int>(progress.result));
}
