// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/FileIdentity.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// Any statx failure gives the default identity with exists false, whatever the cause.
FileIdentity lookAt(int folder, const char* name, int flags)
{
    struct statx info {};
    if (::statx(folder, name, flags, STATX_INO | STATX_BTIME, &info) != 0)
        return {};
    // The kernel sets STATX_BTIME in stx_mask only when the file system supplied a birth time, so
    // a successful call is not enough; 2 s and 5 ns become 2000000005.
    const qint64 born = (info.stx_mask & STATX_BTIME) != 0
                            ? qint64(info.stx_btime.tv_sec) * 1'000'000'000 + info.stx_btime.tv_nsec
                            : -1;
    return {true, makedev(info.stx_dev_major, info.stx_dev_minor), info.stx_ino, born};
}

}  // namespace

FileIdentity FileIdentity::at(int folder, const QString& name)
{
    return lookAt(folder, QFile::encodeName(name).constData(), AT_SYMLINK_NOFOLLOW);
}

FileIdentity FileIdentity::of(int file)
{
    // With AT_EMPTY_PATH the empty name makes statx describe the descriptor itself.
    return lookAt(file, "", AT_EMPTY_PATH);
}
