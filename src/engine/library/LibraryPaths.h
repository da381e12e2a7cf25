// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <mutex>

namespace engine {

// Where the library's files are: the library installed with the program and the user's
// library folder (downloaded packs), laid out alike. A file of the library is known by its
// path below the library folder ("OtherAVFiles/stills/Face/Cool.png", its library path), so
// that a project saved by one installation finds it in another, wherever each is installed.
// Only the library's own folders (kItemFolders, kOverlayFolder) hold library files: the user's
// library folder is also the support folder, whose other files are the user's.
class LibraryPaths {
public:
    // The folders of the library managers, by manager kind 1 to 5, and that of the
    // picture-in-picture objects.
    static constexpr std::array<const char*, 5> kItemFolders = {"Transitions", "Captions", "EffectPlug", "Path",
                                                                "Masks"};
    static constexpr char kOverlayFolder[] = "OtherAVFiles/stills";

    void setBuiltInFolder(const QString& folder);
    void setUserFolder(const QString& folder);

    // The library path of `file` (resolved by the system, links included) when it lies in one
    // of the library's own folders, else empty: a file of the user's.
    QString libraryPath(const QString& file) const;
    // The file at `libraryPath` in the installed library, else in the user's; empty when
    // neither holds one there, or when the path leaves the library's own folders ("..", a
    // link that leads out).
    QString file(const QString& libraryPath) const;
    // The library file that `saved`, an absolute path another installation saved, stands for:
    // the components that follow the last component named like this library's folders (the
    // installed library's or the user's) taken as a library path. Empty when no such tail is a
    // file of this library. Paths are matched by whole components, never as text, and only
    // below a library folder's name, so a file of the user's is not taken for the library's.
    QString fileOfSavedPath(const QString& saved) const;

private:
    QStringList folders() const;

    mutable std::mutex _mutex;  // guards the folders: set while the library starts, read by projects' loads
    QString _builtIn;
    QString _user;
};

}  // namespace engine
