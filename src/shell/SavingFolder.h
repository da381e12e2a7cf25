// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/LockedFolder.h"
#include "shell/FileDescriptor.h"

#include <QString>

#include <sys/stat.h>

// The private folder ".<name>-saving-<process id>-XXXXXX" (mode 0700) that a save makes beside
// the file `name`, writes the new file into and renames it from over the old one. Everything is
// done through the descriptors of the folder and of the one it is in (`parent`), never following
// a link. The folder is locked while the object lives (platform::LockedFolder), so that no
// sweep, of this program or of another copy of it, takes it from a save in progress. When the
// object goes, so does the file it wrote (unless it was moved out) and then the folder, but only
// while the folder is still the entry it was made as: a folder moved away or replaced (by a
// link, by another folder) under the save is left to whoever did it, and nothing behind it is
// touched.
class SavingFolder {
public:
    // Makes the folder in `parent` and locks it; valid() says whether it worked, error() or
    // replaced() why not.
    SavingFolder(int parent, const QString& name);
    ~SavingFolder();
    SavingFolder(const SavingFolder&) = delete;
    SavingFolder& operator=(const SavingFolder&) = delete;

    bool valid() const { return _folder.valid(); }
    // The errno value of what failed.
    int error() const { return _folder.error(); }
    // Whether another folder took the place of the one made before it could be opened.
    bool replaced() const { return _folder.replaced(); }
    int descriptor() const { return _folder.descriptor(); }

    // Creates the file `name` in the folder, with `mode` (less the umask), for writing; an
    // invalid descriptor (errno says why) when it cannot.
    FileDescriptor createFile(mode_t mode);
    // Whether the folder is still the entry of `parent` it was made as.
    bool inPlace() const { return _folder.inPlace(); }

    // Removes the saving folders of `name` that earlier saves left in `parent` (a save that
    // was killed): only those platform::LockedFolder::removeLeftovers proves no save uses,
    // that hold nothing but what a save writes there (the file `name` and its write's
    // temporaries, files of this user). Any other is kept, with a line in the log.
    static void removeLeftovers(int parent, const QString& name);

private:
    const QString _name;
    platform::LockedFolder _folder;
};
