// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/FileWrite.h"

#include <cerrno>

bool FileWrite::writeAll(QFile& file, const char* data, qint64 size, bool* diskFull)
{
    *diskFull = false;
    for (qint64 done = 0; done < size;) {
        // A short write leaves no error behind: the next one meets the cause.
        errno = 0;
        const qint64 written = file.write(data + done, size - done);
        if (written <= 0) {
            const int cause = errno;
            *diskFull =
                cause == ENOSPC || cause == EFBIG || cause == EDQUOT || file.error() == QFileDevice::ResourceError;
            return false;
        }
        done += written;
    }
    return true;
}
