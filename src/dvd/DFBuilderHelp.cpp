// SPDX-License-Identifier: GPL-3.0-or-later
#include "dvd/DFBuilderHelp.h"

#include "dvd/DFMenuPage.h"
#include "dvd/DvdControlFiles.h"
#include "model/core/GlobalData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace {

// Checks the inputs, makes a scratch and a staging folder, then runs spumux (only with a menu
// clip) and dvdauthor as child processes. Control moves by signals: a tool's end enters
// toolFinished, which goes on to the next stage or to the final rename. Whether _authorProgress
// holds a value tells the authoring stage from the menu stage. Success, failure and stop alike
// pass through abandon, which drops the process, both folders and that marker before the result is
// reported.
constexpr qsizetype kMaxToolLog = qsizetype{16} * 1024;
// The longest time, in milliseconds, that abandon blocks the owning thread while a killed tool
// goes away.
constexpr int kKillWaitMs = 2000;
const QColor kHighlightColour(255, 200, 0);
const QColor kSelectColour(255, 80, 0);

// True only when the file took the whole content; a file already there is emptied first.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A dangling link counts as present: exists() follows the link and answers false, so isSymLink is
// asked as well. A link to an empty folder is refused too, and hidden or system entries make a
// folder non-empty.
bool isMissingOrEmptyFolder(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    return info.isDir() && !info.isSymLink()
           && QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

}  // namespace

DFBuilderHelp::DFBuilderHelp() = default;

DFBuilderHelp::~DFBuilderHelp()
{
    abandon();
}

// The context is not owned; it goes back unchanged with each report. A null callback turns reports
// off.
void DFBuilderHelp::SetProgressCallbackPtr(ProgressCallback callback, void* context)
{
    _callback = callback;
    _context = context;
}

void DFBuilderHelp::Build(const QString& outputFolder, const QString& workFolder)
{
    // A build still running is dropped here without a report of its own.
    abandon();
    _progress = {};
    if (_page == nullptr || _page->frames().isEmpty()) {
        failLater(DFBuildInputMissing, QStringLiteral("no title to author"));
        return;
    }
    for (const DFMenuPage::Frame& frame : _page->frames()) {
        if (!QFileInfo(frame.videoPath).isFile()) {
            failLater(DFBuildInputMissing, QStringLiteral("title %1 does not exist").arg(frame.videoPath));
            return;
        }
    }
    if (!_page->menuVob().isEmpty() && !QFileInfo(_page->menuVob()).isFile()) {
        failLater(DFBuildInputMissing, QStringLiteral("menu clip %1 does not exist").arg(_page->menuVob()));
        return;
    }
    // When prepare answers false it has already queued the failure report.
    if (!prepare(outputFolder, workFolder))
        return;
    if (_page->menuVob().isEmpty())
        startAuthoring();
    else
        startMenu();
}

// Makes the scratch and staging folders and writes the control files; false (with a later
// failure report) when any of it cannot be done.
bool DFBuilderHelp::prepare(const QString& outputFolder, const QString& workFolder)
{
    if (outputFolder.isEmpty() || workFolder.isEmpty()) {
        failLater(DFBuildFailed, QStringLiteral("no output or work folder"));
        return false;
    }
    _outputFolder = QFileInfo(outputFolder).absoluteFilePath();
    const QFileInfo output(_outputFolder);
    if (!isMissingOrEmptyFolder(_outputFolder)) {
        failLater(DFBuildFailed, QStringLiteral("%1 exists and is not an empty folder").arg(_outputFolder));
        return false;
    }
    _scratch = std::make_unique<QTemporaryDir>(QDir(workFolder).absoluteFilePath(QStringLiteral("build-XXXXXX")));
    // The output's parent must exist before the staging folder can be made in it. The work folder
    // is not created here: QTemporaryDir makes only the last part of its path.
    if (!QDir().mkpath(output.absolutePath()) || !_scratch->isValid()) {
        failLater(DFBuildFailed, QStringLiteral("cannot make a work folder in %1").arg(workFolder));
        return false;
    }
    // For the output /a/disc this is /a/.disc- followed by six random characters. Sharing the
    // parent lets the finished folder be put in place by a rename, and the path is absolute
    // because dvdauthor runs inside the scratch folder.
    _staging = std::make_unique<QTemporaryDir>(output.absolutePath() + QStringLiteral("/.") + output.fileName()
                                               + QStringLiteral("-XXXXXX"));
    if (!_staging->isValid()) {
        failLater(DFBuildFailed, QStringLiteral("cannot write in %1").arg(output.absolutePath()));
        return false;
    }
    DvdControlFiles::Layout layout{
        _format, _aspect, static_cast<int>(_page->frames().size()), !_page->menuVob().isEmpty(), _emptyMenu, {}};
    // Titles are numbered from 1, so frame 0 is linked as titleClip(1). The buttons are appended
    // in the same order, which keeps each button at its title's position.
    for (int i = 0; i < _page->frames().size(); ++i) {
        const DFMenuPage::Frame& frame = _page->frames().at(i);
        layout.buttons.append(frame.rect);
        // The tools see the titles under fixed names, whatever the files are called.
        if (!QFile::link(QFileInfo(frame.videoPath).absoluteFilePath(),
                         scratchPath(DvdControlFiles::titleClip(i + 1)))) {
            failLater(DFBuildFailed, QStringLiteral("cannot link %1 into the work folder").arg(frame.videoPath));
            return false;
        }
    }
    bool written = writeFile(scratchPath(DvdControlFiles::kAuthorControl), DvdControlFiles::authorXml(layout));
    if (layout.hasMenu) {
        // The chain stops at the first step that fails and leaves `written` false.
        written =
            written && QFile::copy(_page->menuVob(), scratchPath(DvdControlFiles::kBlankClip))
            && writeFile(scratchPath(DvdControlFiles::kSpumuxControl), DvdControlFiles::spumuxXml(layout))
            && DvdControlFiles::buttonPicture(layout, kHighlightColour)
                   .save(scratchPath(DvdControlFiles::kHighlightPicture))
            && DvdControlFiles::buttonPicture(layout, kSelectColour).save(scratchPath(DvdControlFiles::kSelectPicture));
    }
    if (!written)
        failLater(DFBuildFailed, QStringLiteral("cannot write the control files in %1").arg(_scratch->path()));
    return written;
}

void DFBuilderHelp::startMenu()
{
    runTool(QStringLiteral("spumux"), {DvdControlFiles::kSpumuxControl});
    // Null when spumux was not found; runTool has then queued the failure and the scratch folder
    // is gone.
    if (_process) {
        // spumux takes the clip on its standard input and gives the menu on its standard output.
        _process->setStandardInputFile(scratchPath(DvdControlFiles::kBlankClip));
        _process->setStandardOutputFile(scratchPath(DvdControlFiles::kMenuClip));
        _process->start();
    }
}

void DFBuilderHelp::startAuthoring()
{
    // Set before the tool is started, since readErrorOutput and toolFinished read it to know which
    // stage they serve.
    _authorProgress.emplace(inputBytes());
    runTool(QStringLiteral("dvdauthor"),
            {QStringLiteral("-o"), _staging->path(), QStringLiteral("-x"), DvdControlFiles::kAuthorControl});
    if (_process) {
        _process->setStandardInputFile(QProcess::nullDevice());
        // Only standard output is discarded; progress and the log come from the error output.
        _process->setStandardOutputFile(QProcess::nullDevice());
        _process->start();
    }
}

// Prepares (but does not start) `name` in the scratch folder, with the disc's standard in
// VIDEO_FORMAT; the build fails when the tool is not installed.
void DFBuilderHelp::runTool(const QString& name, const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty()) {
        failLater(DFBuildFailed, QStringLiteral("%1 is not installed").arg(name));
        return;
    }
    _toolName = name;
    // Cleared so that a failure quotes this tool's output and not that of the one before.
    _toolLog.clear();
    _process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VIDEO_FORMAT"), DvdControlFiles::formatName(_format));
    _process->setProcessEnvironment(environment);
    _process->setWorkingDirectory(_scratch->path());
    _process->setProgram(program);
    _process->setArguments(arguments);
    connect(_process.get(), &QProcess::readyReadStandardError, this, &DFBuilderHelp::readErrorOutput);
    connect(_process.get(), &QProcess::finished, this, &DFBuilderHelp::toolFinished);
    // QProcess emits no finished signal for a program that never started, so that case fails the
    // build here. Other errors are ignored; a crash is handled in toolFinished.
    connect(_process.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            fail(QStringLiteral("%1 could not be started: %2").arg(_toolName, _process->errorString()));
    });
}

void DFBuilderHelp::readErrorOutput()
{
    const QByteArray chunk = _process->readAllStandardError();
    // Keeps the last 16384 bytes: with the log full, a chunk of 100 bytes pushes out the oldest
    // 100.
    _toolLog = (_toolLog + chunk).right(kMaxToolLog);
    // Empty while spumux runs, so the menu stage reports nothing from its output.
    if (!_authorProgress)
        return;
    const int before = _progress.author;
    _progress.author = _authorProgress->feed(chunk);
    // Reports only a changed value, so the callback is not called for every chunk.
    if (_progress.author != before)
        report();
}

void DFBuilderHelp::toolFinished()
{
    // A report may end the builder's owner, and with it the builder.
    const QPointer<DFBuilderHelp> alive(this);
    // Takes in what is still buffered, so that a failure logs the tool's last words.
    readErrorOutput();
    if (!alive)
        return;
    // The exit code means something only after a normal exit, so the way the tool ended is tested
    // first.
    if (_process->exitStatus() != QProcess::NormalExit || _process->exitCode() != 0) {
        fail(QStringLiteral("%1 ended with %2")
                 .arg(_toolName, _process->exitStatus() == QProcess::NormalExit
                                     ? QStringLiteral("status %1").arg(_process->exitCode())
                                     : QStringLiteral("a crash")));
        return;
    }
    // The process object is still inside its own signal: let it go after the signal.
    _process.release()->deleteLater();
    if (_authorProgress)
        authoringFinished();
    else
        menuFinished();
}

void DFBuilderHelp::menuFinished()
{
    // The size of a file that does not exist is 0, so one test covers a missing and an empty menu.
    if (QFileInfo(scratchPath(DvdControlFiles::kMenuClip)).size() <= 0) {
        fail(QStringLiteral("spumux made no menu"));
        return;
    }
    _progress.spumux = 100;
    startAuthoring();
    // Comes last, as the callback may destroy the builder.
    report();
}

void DFBuilderHelp::authoringFinished()
{
    if (!QFileInfo(_staging->path() + QStringLiteral("/VIDEO_TS/VIDEO_TS.IFO")).isFile()) {
        fail(QStringLiteral("dvdauthor left no VIDEO_TS.IFO"));
        return;
    }
    if (!moveIntoPlace()) {
        fail(QStringLiteral("cannot move the finished folder to %1").arg(_outputFolder));
        return;
    }
    // Set ahead of finish, whose report lets the callback read the final numbers.
    _progress.author = 100;
    finish(DFBuildFinished);
}

bool DFBuilderHelp::moveIntoPlace()
{
    // Looked at again, because something may have appeared at the output path while the tools ran.
    if (!isMissingOrEmptyFolder(_outputFolder))
        return false;
    // QDir::rename does not replace an existing folder, so an empty one is removed first; when
    // there is none, this merely fails.
    QDir().rmdir(_outputFolder);
    if (!QDir().rename(_staging->path(), _outputFolder))
        return false;
    // The folder has left the staging path, so the reset in abandon has nothing to remove there.
    _staging->setAutoRemove(false);
    // The staging folder was private to us; the finished one is an ordinary folder.
    QFile::setPermissions(_outputFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                             | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                             | QFileDevice::ExeOther);
    return true;
}

// Reports before it returns, and the callback may destroy the builder: callers must return at once
// and touch no member.
void DFBuilderHelp::fail(const QString& why)
{
    WriteLog(QStringLiteral("VIDEO_TS build failed: %1\n%2").arg(why, QString::fromUtf8(_toolLog)));
    finish(DFBuildFailed);
}

// A failure before any tool ran is reported on the next turn of the event loop, so the
// caller never hears of a build before Build has returned.
void DFBuilderHelp::failLater(DFBuildResult result, const QString& why)
{
    abandon();
    WriteLog(QStringLiteral("VIDEO_TS build not started: %1").arg(why));
    _progress.result = result;
    // Bound to this object, so the report is dropped if the builder is destroyed before the event
    // loop turns.
    QMetaObject::invokeMethod(this, &DFBuilderHelp::report, Qt::QueuedConnection);
}

void DFBuilderHelp::finish(DFBuildResult result)
{
    // Cleaning up first means the callback finds the folders gone and isRunning false.
    abandon();
    _progress.result = result;
    report();
}

void DFBuilderHelp::Stop()
{
    if (!isRunning())
        return;
    finish(DFBuildStopped);
}

// Kills a running tool and removes the scratch and staging folders; reports nothing.
void DFBuilderHelp::abandon()
{
    if (_process) {
        std::unique_ptr<QProcess> process = std::move(_process);
        // Disconnected before the kill, so that the tool's end cannot come back through
        // toolFinished.
        process->disconnect(this);
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            // Waits so that the tool has stopped writing before its folders are removed below.
            process->waitForFinished(kKillWaitMs);
        }
        // It may be inside its own finished signal.
        process.release()->deleteLater();
    }
    // Resetting a QTemporaryDir deletes its folder, unless auto-removal was turned off as after a
    // successful rename.
    _staging.reset();
    _scratch.reset();
    _authorProgress.reset();
}

void DFBuilderHelp::report()
{
    if (_callback != nullptr)
        _callback(_context);
}

// Needs a live _scratch, so it may be called only between prepare and abandon.
QString DFBuilderHelp::scratchPath(const QString& name) const
{
    return _scratch->filePath(name);
}

// A title that has vanished since the check in Build adds 0.
qint64 DFBuilderHelp::inputBytes() const
{
    qint64 bytes = 0;
    for (const DFMenuPage::Frame& frame : _page->frames())
        bytes += QFileInfo(frame.videoPath).size();
    return bytes;
}
