// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "engine/com/ComPtr.h"
#include "engine/interfaces/INLEResourceLib.h"
#include "engine/interfaces/INLEResourceResolver.h"
#include "engine/library/LibraryPaths.h"
#include "engine/library/LibraryResourceManager.h"
#include "engine/library/MediaFileManager.h"

#include <QString>

#include <array>
#include <memory>

namespace engine {

// The resource library: its managers, each loading its folder below the built-in library
// folder (SetBuiltInFolder, read only) and below the user's library folder given to
// Initialize, and the resolver that re-creates a saved clip's resource from the library
// (register it with INLEService::SetResourceResolver). The media list is the user's only.
//
//   manager                         kind  folder (below the library folder)
//   media list                      0     the folder itself ("AVFileResource.xml")
//   picture-in-picture objects      0     "OtherAVFiles/stills" (picture-in-picture flag 1)
//   transitions                     1     "Transitions"
//   captions                        2     "Captions"
//   effects                         3     "EffectPlug"
//   motions                         4     "Path"
//   masks (and overlays)            5     "Masks"
class ResourceLibrary final : public ComBase<INLEResourceLib, INLEResourceResolver> {
public:
    ResourceLibrary();

    // Loads every manager; a folder that is missing or an item that is bad is logged and
    // left out, and the rest loads. NLE_FILE_ERROR when `folder` itself is no folder.
    int32_t Initialize(const wchar_t* folder) override;
    int32_t SetBuiltInFolder(const wchar_t* folder) override;
    int32_t GetManagerCount(int32_t* count) override;
    int32_t GetManager(int32_t index, INLEResourceMgr** manager) override;

    // Media files by path (the listed resource, else a new one when the file can be opened);
    // library items by identifier in the manager of their kind. A file the library provides
    // (a picture-in-picture object, an intro's background) is looked for by its identifier,
    // its library path, in this installation's library; one saved without (by an older
    // release) by its path, and when no file is there, by the library path that path ends in
    // (LibraryPaths::fileOfSavedPath).
    int32_t Resolve(const NLEResourceReference& reference, INLEResource** resource) override;

private:
    static constexpr int kManagerCount = 7;

    // The file a saved reference to a media file or a picture-in-picture object stands for in
    // this installation (as saved when nothing better is found).
    QString fileOf(const NLEResourceReference& reference) const;

    const std::shared_ptr<LibraryPaths> _paths;  // shared with the two media file managers
    ComPtr<MediaFileManager> _mediaList;
    ComPtr<MediaFileManager> _overlays;
    std::array<ComPtr<LibraryResourceManager>, 5> _library;  // by manager kind 1 to 5
    std::array<ComPtr<INLEResourceMgr>, kManagerCount> _managers;
};

}  // namespace engine
