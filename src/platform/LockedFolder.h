// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {

// A private folder this process makes and works in: "<prefix><process id>-XXXXXX" (each X a
// letter or digit, as mkdtemp makes them), mode 0700, held open with an exclusive lock (flock)
// on its descriptor while the object lives. The lock tells every process, another copy of the
// program too, that the folder is in use. When the object goes, so does the folder, through its
// descriptor, with what this user put in it (see removeLeftovers for what is never removed).
//
// removeLeftovers is the sweep of the folders that killed runs left: it removes only what it
// can prove is its own and keeps anything else, with a line in the log.
class LockedFolder {
public:
    LockedFolder() = default;
    ~LockedFolder();
    LockedFolder(LockedFolder&& other) noexcept;
    LockedFolder& operator=(LockedFolder&& other) noexcept;
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    // Makes the folder in the folder open as `parent` (or at `parentPath`), opens it (never
    // through a link) and locks it. Invalid when that cannot be done: error() gives the errno
    // value, replaced() whether another entry took the new folder's place before it was opened.
    static LockedFolder make(int parent, const QString& prefix);
    static LockedFolder make(const QString& parentPath, QStringView prefix);

    bool valid() const { return _folder >= 0; }
    int descriptor() const { return _folder; }
    const QString& name() const { return _name; }
    int error() const { return _error; }
    bool replaced() const { return _replaced; }
    // Whether the folder is still the entry of its parent it was made as.
    bool inPlace() const;

    // Whether `entry` is a name make() gives with `prefix` (the letter case included).
    static bool isMadeName(const QString& entry, const QString& prefix);
    // Whether `text` is six letters or digits (ASCII), the random part of mkdtemp's names.
    static bool isRandomPart(QStringView text);
    // The names in the folder open as `folder` ("." and ".." left out); nothing when it cannot
    // be read whole.
    static std::optional<QStringList> entriesOf(int folder);

    // Removes from the folder open as `parent` (or at `parentPath`) the folders of `prefix` that
    // earlier runs left. A folder is removed only when all of these hold: its name is one
    // make() gives, the process it names does not run here, it is a folder (a link is not
    // followed) of this user, open to no one else, on the parent's file system and not a mount
    // point, its lock can be taken at once (no process uses it), and `isLeftover` (given its
    // descriptor) agrees. Inside it, only entries of this user on its file system go: no link
    // is followed and no mount point entered. Every other name that starts with `prefix` in
    // any letter case stays, with a line in the log saying why.
    static void removeLeftovers(int parent, const QString& prefix,
                                const std::function<bool(int folder)>& isLeftover = {});
    static void removeLeftovers(const QString& parentPath, QStringView prefix);

private:
    enum class Opened { Locked, Taken, Replaced, Failed };

    Opened open(const QString& name);
    // Removes the folder `entry` of `parent` when it is a leftover; why it is kept, else empty.
    static QString removeLeftover(int parent, const QString& entry, const QString& prefix,
                                  const std::function<bool(int folder)>& isLeftover);
    // Removes what the folder holds and then the folder while it is in place; whether it is gone.
    bool removeTree();
    void close();

    int _parent = -1;
    int _folder = -1;
    QString _name;
    int _error = 0;
    bool _replaced = false;
};

}  // namespace platform
