// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>

// Writing a download or an unpacked file to disk, telling a full disk from other failures.
class FileWrite {
public:
    // Writes all `size` bytes of `data` to `file` (open Unbuffered, so that a failure shows at
    // once); false when the disk took less. `diskFull` then says whether the disk (or the
    // user's quota, or the largest file the process may write) has no room for it.
    static bool writeAll(QFile& file, const char* data, qint64 size, bool* diskFull);
};
