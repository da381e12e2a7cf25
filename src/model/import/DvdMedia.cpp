// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/import/DvdMedia.h"

#include "engine/com/ComPtr.h"
#include "engine/media/DvdTitleSets.h"
#include "engine/interfaces/IIFOInfo.h"
#include "engine/interfaces/IMediaInfo.h"
#include "engine/media/VobRepair.h"
#include "model/core/FileHelpers.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/import/RepairedCopies.h"

#include <QFileInfo>

namespace {

// A repair may take this long, plus a second for every 4 MB of the file: well below the speed
// of a disc drive (about ten megabytes a second), so only a repair that hangs runs out of time.
constexpr std::chrono::seconds kRepairBaseTime{120};
constexpr qint64 kRepairBytesPerSecond = qint64{4} * 1024 * 1024;

// The division drops a remainder below 4 MiB: a 3 MiB file gets the base 120 seconds, a 4 GiB file
// 1024 more, 1144 in all.
std::chrono::milliseconds repairTimeLimit(qint64 bytes)
{
    return kRepairBaseTime + std::chrono::seconds(bytes / kRepairBytesPerSecond);
}

// Returns the empty path that stands for a refusal, so callers can store the reason and leave in
// one statement; error may be null.
QString refuse(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return {};
}

}  // namespace

QString DvdMedia::importablePath(const QString& path, const std::atomic<bool>* stop, QString* error)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    // A VRO file is repaired wherever it lies, a VOB file only outside a VIDEO_TS folder. Inside
    // one it passes the checks below and is returned unchanged.
    if (extension == QLatin1String("vro") || (extension == QLatin1String("vob") && !vobFileISDVDFile(path)))
        return doRepairVOBPath(path, stop, error);
    if (extension == QLatin1String("bup"))
        return refuse(error, QStringLiteral("a backup information file holds no pictures"));
    if (extension != QLatin1String("ifo"))
        return path;
    QStringList problems;
    const QString titleFile = firstVobOfIfo(path, &problems);
    // Problems matter only when no title file was found; with one found, damage reported for the
    // folder does not refuse the import.
    if (titleFile.isEmpty() && !problems.isEmpty())
        return refuse(error, QStringLiteral("its DVD folder is damaged: %1").arg(problems.join(QLatin1String("; "))));
    return titleFile.isEmpty() ? refuse(error, QStringLiteral("it is not the information file of a sound title set"))
                               : titleFile;
}

QString DvdMedia::firstVobOfIfo(const QString& path, QStringList* problems)
{
    const QFileInfo info(path);
    const int titleSet = engine::DvdTitleSets::titleSetOfIfoName(info.fileName());
    // Zero means the name is not that of a title set's information file. Leaving before the folder
    // is examined keeps problems empty, which makes importablePath give its second reason and not
    // report a damaged folder.
    if (titleSet == 0)
        return {};
    // The whole folder is checked, so problems may also describe title sets other than the one
    // asked for.
    for (const engine::DvdTitleSets::TitleSet& sound : engine::DvdTitleSets::validTitleSets(info.path(), problems)) {
        if (sound.number == titleSet)
            return sound.firstVob;
    }
    return {};
}

bool DvdMedia::vobFileISDVDFile(const QString& path)
{
    const QFileInfo info(path);
    // Only the last part of the folder's path is compared: "/disc/video_ts/a.vob" matches, while a
    // file in a subfolder of VIDEO_TS does not.
    return info.suffix().toLower() == QLatin1String("vob")
           && QFileInfo(info.path()).fileName().toUpper() == QLatin1String("VIDEO_TS");
}

bool DvdMedia::isDVDCssFile(IMediaInfo* info)
{
    // Media information that does not offer IIFOInfo gives a null pointer here and counts as not
    // protected, as does any answer other than 1.
    const auto title = ComPtr<IMediaInfo>(info).as<IIFOInfo>();
    return title && title->IsCopyProtected() == 1;
}

bool DvdMedia::isIFOFileOK(const QString& path)
{
    return !firstVobOfIfo(path).isEmpty();
}

QString DvdMedia::getTmpVOBRepairPath()
{
    return CacheFolder() + QLatin1Char('/') + DefaultVOBRepairPath;
}

QString DvdMedia::doRepairVOBPath(const QString& path, const std::atomic<bool>* stop, QString* error)
{
    // Looked up first, so a source with a usable copy needs neither the folder nor free space.
    if (QString repaired = RepairedCopies::copyOf(path); !repaired.isEmpty())
        return repaired;
    const QString folder = getTmpVOBRepairPath();
    const qint64 size = QFileInfo(path).size();
    if (!MakeSureFolderExist(folder))
        return refuse(error, QStringLiteral("the repair folder %1 cannot be made").arg(folder));
    // The source's size serves as the estimate for the copy, and below it also sets the time
    // limit.
    if (!isFreeSpaceEnough(folder, size))
        return refuse(error, QStringLiteral("there is not enough free space in %1 for the repair").arg(folder));
    QString destination = AutoRenameItem(folder + QLatin1Char('/') + QFileInfo(path).fileName());
    QString why;
    if (engine::VobRepair::repair({.source = path, .destination = destination}, repairTimeLimit(size), stop, &why)
        != NLE_OK)
        return refuse(error, QStringLiteral("its repair failed: %1").arg(why));
    // Remembered only after a successful repair, so a failed or stopped one is never handed out as
    // a finished copy and the next import tries again.
    RepairedCopies::remember(path, destination);
    return destination;
}
