// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/program/FaceOffPictures.h"

#include "engine/EngineSetup.h"
#include "engine/library/LibraryPaths.h"

#include <QFileInfo>

#include <memory>

namespace engine::FaceOffPictures {
namespace {

// The pictures of the running installation, found as the library's files are.
std::unique_ptr<LibraryPaths> installedPictures()
{
    // Built anew on each call, so the resource path in force at that moment counts.
    auto pictures = std::make_unique<LibraryPaths>(QStringList{QLatin1String(kFolder)});
    pictures->setBuiltInFolder(EngineSetup::resourcePath());
    return pictures;
}

}  // namespace

QString identifierOf(const QString& file)
{
    return installedPictures()->libraryPath(file);
}

std::optional<ClipSettings::FaceOff> withInstalledPicture(const ClipSettings::FaceOff& faceOff)
{
    const std::unique_ptr<LibraryPaths> pictures = installedPictures();
    QString picture = pictures->file(faceOff.imageIdentifier);
    // The kept path comes second: a file that exists there is taken as it is, and only a path that
    // leads nowhere is searched for under this installation.
    if (picture.isEmpty())
        picture =
            QFileInfo::exists(faceOff.imagePath) ? faceOff.imagePath : pictures->fileOfSavedPath(faceOff.imagePath);
    if (picture.isEmpty())
        return std::nullopt;
    // Style and block size pass through unchanged.
    ClipSettings::FaceOff installed = faceOff;
    installed.imagePath = picture;
    // A picture from outside the installation's folder has no library path; the copy then keeps
    // the identifier it came with.
    if (QString identifier = pictures->libraryPath(picture); !identifier.isEmpty())
        installed.imageIdentifier = std::move(identifier);
    return installed;
}

}  // namespace engine::FaceOffPictures
