// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/program/ClipSettings.h"

#include <QString>

#include <optional>

// The program's face-off pictures: the files of the folder "FaceOffImg" of the program's
// resources folder (SetResourcePath). A clip's face-off keeps its picture by path and, for one
// of these, by its path below the resources folder, its identifier ("FaceOffImg/Cool.svg"), so
// that a project saved by one installation of the program shows the picture in any other.
namespace engine::FaceOffPictures {

inline constexpr char kFolder[] = "FaceOffImg";

// The identifier of `file` (resolved by the system, links included) when it is one of the
// running installation's pictures, else empty.
QString identifierOf(const QString& file);
// `faceOff` with the running installation's picture, and its identifier: the picture of the
// identifier kept; else the file of the path kept, when it is there; else, for a path another
// installation saved, the picture of the components that follow its last component named like
// the resources folder (LibraryPaths::fileOfSavedPath). Nullopt when none is found.
std::optional<ClipSettings::FaceOff> withInstalledPicture(const ClipSettings::FaceOff& faceOff);

}  // namespace engine::FaceOffPictures
