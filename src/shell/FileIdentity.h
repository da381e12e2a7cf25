// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <sys/types.h>

// Which file a name led to when it was looked at: the file's device and inode, which stay the
// file's whatever it is called, and its birth time where the file system keeps one (so that a
// new file given the inode number of a removed one is told apart); or none (nothing was there,
// or what was there is not known).
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    // Nanoseconds since the epoch; -1 where the file system keeps no birth time.
    qint64 born = -1;

    // The entry `name` of the folder open as `folder` (a link itself, not what it leads to).
    static FileIdentity at(int folder, const QString& name);
    // The file open as `file`.
    static FileIdentity of(int file);
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
