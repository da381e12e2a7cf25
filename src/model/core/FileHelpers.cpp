// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/core/FileHelpers.h"

#include "model/core/GlobalData.h"
#include "platform/Bundle.h"
#include "platform/DialogService.h"
#include "platform/UserDefaults.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <vector>

namespace {

// Tests paths for existence, permission and free room, and builds on those tests the small
// file-system steps: making folders, finding free names, linking or copying a file in, digests and
// remembered paths. Qt calls are mixed with POSIX ones, which get their names through
// QFile::encodeName(). Failure comes back in the return value, and the permission checks also
// raise an alert. State lives in this replaceable query, which freeSpaceForPath() asks ahead of
// the file system, and in the preferences and user defaults.
FreeSpaceQuery g_freeSpaceQuery;

bool itemExists(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows a link, so a link whose target is gone reads as absent; isSymLink() still
    // counts it, because its name is taken.
    return info.exists() || info.isSymLink();
}

// The extension of the last path component; a leading dot (hidden file) is not one.
QString pathExtension(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at index 0 gives no extension, so ".profile" has none, while "a.tar.gz" gives "gz".
    return dot > 0 ? name.mid(dot + 1) : QString();
}

QString nearestExistingPath(QString path)
{
    path = QDir::cleanPath(path);
    // With only "/a" present, "/a/b/c" goes to "/a/b" and then "/a". A relative path ends at ".".
    while (!itemExists(path)) {
        const QString parent = QFileInfo(path).path();
        // The root is its own parent; without this stop the loop could not end there.
        if (parent == path)
            break;
        path = parent;
    }
    return path;
}

void showPrivilegeAlert(const QString& key, const QString& text)
{
    platform::DialogService::current().showAlert(
        {.message = platform::LocalizedString(key, text), .button = platform::LocalizedString(QStringLiteral("OK"))});
}

bool verifyOrAlert(bool granted, const QString& key, const QString& text)
{
    if (!granted)
        showPrivilegeAlert(key, text);
    return granted;
}

const QString kNoWritePrivilegeKey = QStringLiteral("FolderNoWritePrivilege");
const QString kNoWritePrivilegeText =
    QStringLiteral("No write privilege for the target folder, please specify a new directory.");

}  // namespace

bool FolderExist(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool FileExist(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && !info.isDir();
}

bool ItemWritable(const QString& path)
{
    // access() asks the kernel for the real user, so a read-only mount counts as well as the mode
    // bits.
    return !path.isEmpty() && ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

bool ItemReadable(const QString& path)
{
    return !path.isEmpty() && ::access(QFile::encodeName(path).constData(), R_OK) == 0;
}

QString whyFileCannotBeRead(const QString& path)
{
    // Reads errno when called, so it has to run straight after the failed system call, before
    // another call can change it.
    const auto systemReason = [] {
        return errno == ENOENT ? QStringLiteral("it is not there")
                               : QStringLiteral("it cannot be read: %1").arg(qt_error_string(errno));
    };
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        return systemReason();
    // Only a plain file is opened: opening a device may do something to it.
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("it is not a plain file");
    // stat() succeeds on a file the user may not read, so opening it is the real test. O_NONBLOCK
    // keeps the open from waiting should the name have become a pipe since stat().
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return systemReason();
    ::close(descriptor);
    return status.st_size == 0 ? QStringLiteral("it is empty") : QString();
}

bool MakeSureFolderExist(const QString& path)
{
    if (path.isEmpty())
        return false;
    if (FolderExist(path))
        return true;
    // A trailing slash must go first: the path() of "/a/b/" is "/a/b" itself, not "/a".
    const QString clean = QDir::cleanPath(path);
    const QString parent = QFileInfo(clean).path();
    // Recursion makes the topmost missing folder first; the comparison with `clean` ends it at the
    // root.
    if (parent != clean && !MakeSureFolderExist(parent))
        return false;
    return QDir().mkdir(clean);
}

QString AutoRenameItem(const QString& path)
{
    QString clean = QDir::cleanPath(path);
    MakeSureFolderExist(QFileInfo(clean).path());
    if (!itemExists(clean))
        return clean;
    const QString extension = pathExtension(clean);
    // The extra 1 is the dot: "/v/clip.mp4" loses 4 characters and leaves "/v/clip".
    const QString base = extension.isEmpty() ? clean : clean.chopped(extension.size() + 1);
    return AutoRenameItemWithNo(base, extension, 1);
}

QString AutoRenameItemWithNo(const QString& base, const QString& extension, int n)
{
    for (;; ++n) {
        // Both values go into one arg() call, which fills the places in a single pass, so a "%2"
        // inside `base` is kept as text.
        QString candidate = extension.isEmpty() ? QStringLiteral("%1-%2").arg(base, QString::number(n))
                                                : QStringLiteral("%1-%2.%3").arg(base, QString::number(n), extension);
        if (!itemExists(candidate))
            return candidate;
    }
}

QString RepickFolder(const QString& path, const QString& fallback)
{
    auto& dialogs = platform::DialogService::current();
    const bool openOnPath = FolderExist(path) || fallback.isEmpty();
    // The fallback is shown selected inside its parent folder, rather than opened.
    QString chosen = openOnPath ? dialogs.chooseFolder({.folder = path})
                                : dialogs.chooseFolder({.folder = QFileInfo(fallback).path(), .selected = fallback});
    if (chosen.isEmpty())
        return {};
    if (!ItemWritable(chosen)) {
        showPrivilegeAlert(kNoWritePrivilegeKey, kNoWritePrivilegeText);
        return {};
    }
    return chosen;
}

bool VerifyFolderReadWritePrivilege(const QString& path)
{
    // A missing folder fails both tests too, and leads to the same alert.
    return verifyOrAlert(ItemWritable(path) && ItemReadable(path), QStringLiteral("FolderNoWriteOrReadPrivilege"),
                         QStringLiteral("Please make sure the output folder has read and write privilege."));
}

bool VerifyFolderReadPrivilege(const QString& path)
{
    return verifyOrAlert(ItemReadable(path), QStringLiteral("FolderNoReadPrivilege"),
                         QStringLiteral("No read privilege for the target folder, please specify a new directory."));
}

bool VerifyFolderWritePrivilege(const QString& path)
{
    return verifyOrAlert(ItemWritable(path), kNoWritePrivilegeKey, kNoWritePrivilegeText);
}

std::optional<qint64> freeSpaceForPath(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    // An installed query gets the path as given, without the walk up to an existing parent, and
    // its nullopt is final.
    if (g_freeSpaceQuery)
        return g_freeSpaceQuery(path);
    // Asked of the file system itself: the mount table may not list the root (a chroot, a
    // container), where QStorageInfo answers nothing.
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(nearestExistingPath(path)).constData(), &info) != 0)
        return std::nullopt;
    // f_bavail leaves out blocks reserved for the superuser, and it counts in units of f_frsize:
    // 1000 blocks of 4096 give 4096000 bytes. Both are widened before multiplying.
    return static_cast<qint64>(info.f_bavail) * static_cast<qint64>(info.f_frsize);
}

void setFreeSpaceQuery(FreeSpaceQuery query)
{
    g_freeSpaceQuery = std::move(query);
}

bool isFreeSpaceEnough(const QString& path, qint64 bytes)
{
    const std::optional<qint64> available = freeSpaceForPath(path);
    return available && *available >= bytes;
}

QString getVolumeNameForPath(const QString& path)
{
    const QStorageInfo storage(nearestExistingPath(path));
    return storage.isValid() ? storage.rootPath() : QStringLiteral("/");
}

QString RealHomeDirectory()
{
    long bufferSize = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf() answers -1 when there is no fixed limit, hence the size of our own.
    std::vector<char> buffer(bufferSize > 0 ? size_t(bufferSize) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A return of 0 with `found` null means there is no such user. pw_dir points into `buffer`, so
    // it is decoded into a QString before returning.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir
        && *found->pw_dir)
        return QFile::decodeName(found->pw_dir);
    return QDir::homePath();
}

std::optional<QString> GetFolderForKey(const QString& key)
{
    const QVariant stored = g_dicPreferences.value(key);
    // The type is checked because toString() would also turn a stored number into text.
    if (stored.typeId() == QMetaType::QString && FolderExist(stored.toString()))
        return stored.toString();
    return std::nullopt;
}

QString linkOrCopyFilePathToFolder(const QString& path, const QString& folder)
{
    MakeSureFolderExist(folder);
    QString target = AutoRenameItem(QDir(folder).filePath(QFileInfo(path).fileName()));
    // A hard link needs both names on one file system, and shares the content: writing in place
    // through one name shows in the other. Neither link() nor QFile::copy() replaces an existing
    // target.
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) == 0)
        return target;
    return QFile::copy(path, target) ? target : QString();
}

bool isAuthoredFilePath(const QString& path)
{
    const QString bundleName =
        platform::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("CFBundleName")).toString();
    const QStringList folders = {
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + bundleName,
        QStandardPaths::writableLocation(QStandardPaths::MoviesLocation),
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        QStandardPaths::writableLocation(QStandardPaths::MusicLocation),
        QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
    };
    for (const QString& folder : folders) {
        // The added slash keeps "/u/Music2/a.mp3" from matching "/u/Music". The comparison is on
        // text alone; links and ".." are not resolved.
        if (path == folder || path.startsWith(folder + QLatin1Char('/')))
            return true;
    }
    return false;
}

QString MD5String(const QString& path)
{
    QFile file(path);
    // Zero bytes have a valid MD5 as well, so an empty file is ruled out before hashing.
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return {};
    QCryptographicHash hash(QCryptographicHash::Md5);
    // Reads the file piece by piece instead of loading it whole, and gives false when reading
    // stops before the end.
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

QString TQMD5(const QString& text)
{
    if (text.isEmpty())
        return {};
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

bool storeFileURLWithBookmark(const QString& path, const QString& key)
{
    if (path.isEmpty() || key.isEmpty())
        return false;
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    QVariantMap remembered = defaults.objectForKey(key).toMap();
    if (remembered.value(path) == path)
        return true;
    // Erases missing files in key order, and only until there is room for one more; erase() hands
    // back the next iterator.
    for (auto it = remembered.begin(); it != remembered.end() && remembered.size() >= kMaxRememberedFiles;)
        it = QFileInfo::exists(it.key()) ? std::next(it) : remembered.erase(it);
    // Reached with a full map when the files still exist: the first path in sort order leaves, not
    // the oldest. 100 entries become 99, and the insert makes 100 again.
    while (remembered.size() >= kMaxRememberedFiles)
        remembered.erase(remembered.begin());
    remembered.insert(path, path);
    defaults.setObject(remembered, key);
    if (defaults.synchronize())
        return true;
    WriteLog(QStringLiteral("store bookmark error %1").arg(path));
    return false;
}

QString getPathStoreBookmark(const QString& path, const QString& key)
{
    const QVariant stored = platform::UserDefaults::standardUserDefaults().objectForKey(key).toMap().value(path);
    // An absent key gives an invalid QVariant, which fails the type test and so yields `path`.
    return stored.typeId() == QMetaType::QString && !stored.toString().isEmpty() ? stored.toString() : path;
}
