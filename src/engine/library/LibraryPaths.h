// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <mutex>
#include <vector>

namespace engine {

// Where the library's files are: the library installed with the program and the user's
// library folder (downloaded packs), laid out alike. A file of the library is known by its
// path below the library folder ("OtherAVFiles/stills/Face/Cool.png", its library path), so
// that a project saved by one installation finds it in another, wherever each is installed.
// Only the library's own folders (kItemFolders, kOverlayFolder) hold library files: the user's
// library folder is also the support folder, whose other files are the user's. Other files
// the program brings are found alike with their own folders (the face-off pictures, below the
// program's resources folder).
class LibraryPaths {
public:
    // The folders of the library managers, by manager kind 1 to 5, and that of the
    // picture-in-picture objects.
    static constexpr std::array<const char*, 5> kItemFolders = {"Transitions", "Captions", "EffectPlug", "Path",
                                                                "Masks"};
    static constexpr char kOverlayFolder[] = "OtherAVFiles/stills";

    // The library's own folders.
    LibraryPaths();
    // Files of `ownFolders` ("FaceOffImg", "OtherAVFiles/stills") in place of the library's.
    explicit LibraryPaths(const QStringList& ownFolders);

    void setBuiltInFolder(const QString& folder);
    void setUserFolder(const QString& folder);

    // The library path of `file` (resolved by the system, links included) when it lies in one
    // of the own folders, else empty: a file of the user's.
    QString libraryPath(const QString& file) const;
    // The file at `libraryPath` in the installed library, else in the user's; empty when
    // neither holds one there, or when the path leaves the own folders ("..", a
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
    // Whether the components `parts` name something below one of the own folders, with no
    // empty, "." or ".." component.
    bool inOwnFolder(const QStringList& parts) const;

    std::vector<QStringList> _ownFolders;  // by component

    mutable std::mutex _mutex;  // guards the folders: set while the library starts, read by projects' loads
    QString _builtIn;
    QString _user;
};

}  // namespace engine
