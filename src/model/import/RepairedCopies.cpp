// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/import/RepairedCopies.h"

#include "engine/library/MediaFileManager.h"
#include "engine/library/MediaListFile.h"
#include "engine/program/ProjectMediaFiles.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/import/DvdMedia.h"
#include "model/project/ProjectFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <mutex>
#include <optional>

namespace {

const QString kRecordsFile = QStringLiteral("Repairs.json");
const QString kSource = QStringLiteral("source");
const QString kSize = QStringLiteral("size");
const QString kModified = QStringLiteral("modified");

std::mutex& recordsMutex()
{
    static std::mutex mutex;
    return mutex;
}

QString folder()
{
    return DvdMedia::getTmpVOBRepairPath();
}

// The records: the copy's file name to its source's path, size and time.
QJsonObject readRecords()
{
    QFile file(QDir(folder()).filePath(kRecordsFile));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

void writeRecords(const QJsonObject& records)
{
    QSaveFile file(QDir(folder()).filePath(kRecordsFile));
    const QByteArray text = QJsonDocument(records).toJson();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(text) != text.size() || !file.commit())
        WriteLog(QStringLiteral("the records of the repaired copies cannot be saved"));
}

// What is recorded of `source` as the file is now.
QJsonObject stateOf(const QString& source)
{
    const QFileInfo info(source);
    return {{kSource, info.absoluteFilePath()},
            {kSize, double(info.size())},
            {kModified, double(info.lastModified().toMSecsSinceEpoch())}};
}

// The files the media list refers to; nothing when it cannot be read.
std::optional<QSet<QString>> mediaListFiles()
{
    QString error;
    const auto entries = engine::MediaListFile::read(
        QDir(ApplicationSupportFolder()).filePath(QLatin1String(engine::MediaFileManager::kListFileName)), &error);
    if (!entries)
        return std::nullopt;
    QSet<QString> files;
    for (const engine::MediaListFile::Entry& entry : *entries)
        files.insert(entry.path);
    return files;
}

// The files the recent projects refer to; nothing when one of them cannot be read. A project
// that is gone refers to nothing.
std::optional<QSet<QString>> recentProjectFiles()
{
    QSet<QString> files;
    for (const QVariant& recent : g_dicPreferences.value(RecentlyOpenedProjectFilesKey).toList()) {
        const QString project = ProjectFile::projectFilePath(recent.toString());
        if (!QFileInfo(project).isFile())
            continue;
        const std::optional<QStringList> paths = engine::ProjectMediaFiles::read(project);
        if (!paths)
            return std::nullopt;
        for (const QString& path : *paths)
            files.insert(path);
    }
    return files;
}

}  // namespace

QString RepairedCopies::copyOf(const QString& source)
{
    const QJsonObject state = stateOf(source);
    std::lock_guard guard(recordsMutex());
    const QJsonObject records = readRecords();
    for (auto it = records.begin(); it != records.end(); ++it) {
        QString copy = QDir(folder()).filePath(it.key());
        if (it.value().toObject() == state && QFileInfo(copy).isFile())
            return copy;
    }
    return {};
}

void RepairedCopies::remember(const QString& source, const QString& copy)
{
    std::lock_guard guard(recordsMutex());
    QJsonObject records = readRecords();
    records.insert(QFileInfo(copy).fileName(), stateOf(source));
    writeRecords(records);
}

void RepairedCopies::removeUnused(const QSet<QString>& used)
{
    std::lock_guard guard(recordsMutex());
    const QDir repairs(folder());
    QJsonObject records = readRecords();
    for (const QFileInfo& file : repairs.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (file.fileName() == kRecordsFile || used.contains(file.absoluteFilePath()))
            continue;
        if (QFile::remove(file.absoluteFilePath()))
            WriteLog(QStringLiteral("unused repaired copy removed: %1").arg(file.absoluteFilePath()));
    }
    for (const QString& copy : records.keys()) {
        if (!QFileInfo(repairs.filePath(copy)).isFile())
            records.remove(copy);
    }
    if (repairs.exists())
        writeRecords(records);
}

void RepairedCopies::removeUnusedAtStartUp()
{
    if (!QFileInfo(folder()).isDir())
        return;
    const std::optional<QSet<QString>> listed = mediaListFiles();
    const std::optional<QSet<QString>> projects = listed ? recentProjectFiles() : std::nullopt;
    if (!projects) {
        WriteLog(QStringLiteral("repaired copies kept: the media list or a recent project cannot be read"));
        return;
    }
    removeUnused(*listed + *projects);
}
