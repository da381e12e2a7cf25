// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DocumentSaver.h"

#include "model/core/FileHelpers.h"
#include "model/core/GlobalData.h"
#include "model/project/CommonTimeline.h"
#include "model/project/ProjectFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace {

int renameResult(int result)
{
    return result == 0 ? 0 : errno;
}

// The bytes of every file below `folder` (a folder's own size says nothing of its content).
qint64 contentSize(const QString& folder)
{
    qint64 bytes = QFileInfo(folder).isFile() ? QFileInfo(folder).size() : 0;
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext())
        bytes += files.nextFileInfo().size();
    return bytes;
}

}  // namespace

DocumentSaver::Steps DocumentSaver::systemSteps()
{
    return {
        [](const QString& folder, qint64 bytes) { return isFreeSpaceEnough(folder, bytes); },
        [](const QString& folder) { return QFileInfo(folder).isDir() && QFileInfo(folder).isWritable(); },
        [](const QString& from, const QString& to) {
            return renameResult(::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD,
                                            QFile::encodeName(to).constData(), RENAME_EXCHANGE));
        },
        [](const QString& from, const QString& to) {
            return renameResult(::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()));
        },
    };
}

DocumentSaver::DocumentSaver(CommonTimeline& timeline, Steps steps) : _timeline(timeline), _steps(std::move(steps)) {}

DocumentSaver::Result DocumentSaver::save(const QString& path, Form form)
{
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    if (target.fileName().isEmpty() || !_steps.writable(folder))
        return Result::NotWritable;
    QTemporaryDir scratchFolder(QDir(folder).filePath(QStringLiteral(".%1-saving-XXXXXX").arg(target.fileName())));
    if (!scratchFolder.isValid())
        return Result::NotWritable;
    const QString scratch = scratchFolder.filePath(target.fileName());
    if (form == Form::Folder && !QDir().mkdir(scratch))
        return Result::WriteFailed;
    ProjectFile file(_timeline);
    const bool written = file.save(scratch, target.absoluteFilePath()).isEmpty();
    WriteLog(QStringLiteral("file save successful:%1").arg(written ? 1 : 0));
    if (!written)
        return file.lackedSpace() ? Result::NotEnoughSpace : Result::WriteFailed;
    if (!_steps.freeSpaceEnough(folder, contentSize(scratch)))
        return Result::NotEnoughSpace;
    return moveIntoPlace(scratchFolder, scratch, target.absoluteFilePath());
}

DocumentSaver::Form DocumentSaver::formOf(const QString& path)
{
    return QFileInfo(path).isDir() ? Form::Folder : Form::File;
}

// A file takes the place of a file (or of nothing) in one rename; anything else is exchanged.
DocumentSaver::Result DocumentSaver::moveIntoPlace(QTemporaryDir& scratchFolder, const QString& scratch,
                                                   const QString& path)
{
    const QFileInfo old(path);
    const bool nothingThere = !old.exists() && !old.isSymLink();
    if (nothingThere || (QFileInfo(scratch).isFile() && !old.isDir()))
        return _steps.rename(scratch, path) == 0 ? Result::Saved : Result::SwapFailed;
    return exchangeWithOld(scratchFolder, scratch, path);
}

DocumentSaver::Result DocumentSaver::exchangeWithOld(QTemporaryDir& scratchFolder, const QString& scratch,
                                                     const QString& path)
{
    const int exchanged = _steps.exchange(scratch, path);
    if (exchanged == 0)
        return Result::Saved;  // the old document is now in the scratch folder, which goes
    if (exchanged != EINVAL && exchanged != ENOSYS && exchanged != ENOTSUP)
        return Result::SwapFailed;
    // No exchange on this file system: old aside, new in, and the old one back on failure.
    const QString aside = scratchFolder.filePath(QStringLiteral("previous"));
    if (_steps.rename(path, aside) != 0)
        return Result::SwapFailed;
    if (_steps.rename(scratch, path) == 0)
        return Result::Saved;
    if (_steps.rename(aside, path) != 0) {
        scratchFolder.setAutoRemove(false);
        WriteLog(QStringLiteral("the previous project could not be put back at %1; it is kept at %2").arg(path, aside));
    }
    return Result::SwapFailed;
}

QString DocumentSaver::messageKey(Result result)
{
    switch (result) {
    case Result::NotEnoughSpace: return QStringLiteral("SaveDocumentFailedSpaceNotEnoughMsg");
    case Result::NotWritable: return QStringLiteral("SaveDocumentFailedNotWritableMsg");
    case Result::SwapFailed: return QStringLiteral("SaveDocumentFailedCopyFailedMsg");
    case Result::WriteFailed:
    case Result::Saved: break;
    }
    return QStringLiteral("SaveDocumentFailedMsg");
}
