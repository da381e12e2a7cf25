// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/FileDescriptor.h"
#include "shell/FileIdentity.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// Where the project file of a document is, as the system finds it: the folder that really
// holds the file, open, and the file's name in it. The project file is the document itself,
// or the file ProjectFile::kDocumentFileName of a document folder of an older release. A
// symbolic link stands for what it leads to: the links are followed one at a time as the
// system follows them (a relative target from the folder that really holds the link, ".."
// from there too), never resolved as text, so the file found is the one an open of the
// document reads. Whatever is done next goes through the folder's descriptor, so that what was
// looked at and what is written are in the same folder whatever is renamed meanwhile.
class ProjectFileLocation {
public:
    explicit ProjectFileLocation(const QString& documentPath);

    // Whether the folder was found; otherwise error() says why: ELOOP (links in circles),
    // EISDIR (a link to a folder where the project file should be), or the system's reason.
    bool valid() const { return _folder.valid(); }
    int error() const { return _error; }
    int folder() const { return _folder.get(); }
    const QString& name() const { return _name; }
    // Whether there is an entry of that name, and its state (never a link's).
    bool exists() const { return _exists; }
    const struct stat& entry() const { return _entry; }
    const FileIdentity& identity() const { return _identity; }
    // The paths of the folder and of the file as the system has them now, for messages and
    // for the steps that take a path.
    QString folderPath() const;
    QString filePath() const;

private:
    // Goes to the entry that `path` names from the folder open as `at` (AT_FDCWD: the working
    // folder); false when its folder cannot be opened (error() says why).
    bool moveTo(int at, const QByteArray& path);
    // Follows the entry while it is a link.
    void followLinks();
    // Nothing was found, for the reason `error`.
    void fail(int error);

    FileDescriptor _folder;
    QString _name;
    struct stat _entry {};
    FileIdentity _identity;
    bool _exists = false;
    int _error = 0;
};
