// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/KeptAttributes.h"

#include "model/core/GlobalData.h"

#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The layout of an access list's value: a 4-byte version, then 8-byte entries of a 16-bit
// tag, 16-bit permissions and a 32-bit id, little-endian.
constexpr qsizetype kListHeader = 4;
constexpr qsizetype kListEntry = 8;
constexpr quint16 kOwningGroupTag = 0x04;
constexpr quint16 kOthersTag = 0x20;

// What `read` (a call of the flistxattr or fgetxattr kind) answers, sized to fit; nullopt with
// errno set when it fails.
std::optional<QByteArray> readSized(const std::function<ssize_t(char* buffer, size_t size)>& read)
{
    for (;;) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray bytes(size, '\0');
        const ssize_t got = read(bytes.data(), static_cast<size_t>(bytes.size()));
        if (got >= 0) {
            bytes.truncate(got);
            return bytes;
        }
        if (errno != ERANGE)  // grown in between: asked again
            return std::nullopt;
    }
}

// What this user may do with the file open as `file`, as the system decides (its access list
// and groups included): read 4, write 2, run 1.
mode_t accessOf(int file)
{
    mode_t access = 0;
    for (const auto& [check, bit] : {std::pair{R_OK, 4}, std::pair{W_OK, 2}, std::pair{X_OK, 1}}) {
        if (::faccessat(file, "", check, AT_EACCESS | AT_EMPTY_PATH) == 0)
            access |= static_cast<mode_t>(bit);
    }
    return access;
}

// The access list `list` with its owning-group entry cut to the others' entry.
QByteArray withGroupCutToOthers(QByteArray list)
{
    const auto tagAt = [&list](qsizetype at) { return qFromLittleEndian<quint16>(list.constData() + at); };
    const auto permissionsAt = [&list](qsizetype at) { return qFromLittleEndian<quint16>(list.constData() + at + 2); };
    quint16 others = 0;
    for (qsizetype at = kListHeader; at + kListEntry <= list.size(); at += kListEntry)
        others = tagAt(at) == kOthersTag ? permissionsAt(at) : others;
    for (qsizetype at = kListHeader; at + kListEntry <= list.size(); at += kListEntry) {
        if (tagAt(at) == kOwningGroupTag)
            qToLittleEndian<quint16>(permissionsAt(at) & others, list.data() + at + 2);
    }
    return list;
}

}  // namespace

const QByteArray KeptAttributes::kAccessList = QByteArrayLiteral("system.posix_acl_access");

KeptAttributes::KeptAttributes(int old)
{
    if (::fstat(old, &_old) != 0) {
        _error = errno;
        return;
    }
    _access = accessOf(old);
    const std::optional<QByteArray> names =
        readSized([old](char* buffer, size_t size) { return ::flistxattr(old, buffer, size); });
    if (!names && errno != ENOTSUP) {
        _error = errno;
        return;
    }
    for (const QByteArray& name : names.value_or(QByteArray()).split('\0')) {
        if (name.isEmpty())
            continue;
        const std::optional<QByteArray> value = readSized(
            [old, &name](char* buffer, size_t size) { return ::fgetxattr(old, name.constData(), buffer, size); });
        if (value)
            _attributes.emplace_back(name, *value);
        else if (errno != ENODATA) {  // not gone meanwhile
            _error = errno;
            return;
        }
    }
}

int KeptAttributes::giveTo(int file, const SetGroup& setGroup, const SetAttribute& setAttribute) const
{
    if (const int error = setGroup(file, _old.st_gid); error != 0 && error != EPERM)
        WriteLog(QStringLiteral("The saved project keeps its own group: %1").arg(qt_error_string(error)));
    struct stat now {};
    if (::fstat(file, &now) != 0)
        return errno;
    if (now.st_gid != _old.st_gid)
        WriteLog(QStringLiteral("The saved project belongs to the group %1, not %2: its group gets no more than "
                                "everyone")
                     .arg(now.st_gid)
                     .arg(_old.st_gid));
    // A list the new file took from its folder's default list.
    if (!hasAccessList() && ::fremovexattr(file, kAccessList.constData()) != 0 && errno != ENODATA && errno != ENOTSUP)
        return errno;
    for (const auto& [name, value] : _attributes) {
        const bool cut = name == kAccessList && now.st_gid != _old.st_gid;
        const int error = setAttribute(file, name, cut ? withGroupCutToOthers(value) : value);
        if (error != 0 && name.startsWith("system."))
            return error;
        if (error != 0)
            WriteLog(QStringLiteral("The saved project goes without the attribute %1 of the old file: %2")
                         .arg(QString::fromUtf8(name), qt_error_string(error)));
    }
    return ::fchmod(file, modeFor(now)) == 0 ? 0 : errno;
}

mode_t KeptAttributes::modeFor(const struct stat& now) const
{
    mode_t mode = _old.st_mode & 07777;
    if (now.st_uid != _old.st_uid)
        mode &= ~(S_ISUID | (S_IRWXU & ~(_access << 6)));
    if (now.st_gid != _old.st_gid) {
        mode &= ~S_ISGID;
        if (!hasAccessList())
            mode &= ~(S_IRWXG & ~((mode & S_IRWXO) << 3));
    }
    return mode;
}

bool KeptAttributes::hasAccessList() const
{
    return std::any_of(_attributes.begin(), _attributes.end(),
                       [](const auto& attribute) { return attribute.first == kAccessList; });
}
