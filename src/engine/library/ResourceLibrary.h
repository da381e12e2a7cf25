// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "engine/com/ComPtr.h"
#include "engine/interfaces/INLEResourceLib.h"
#include "engine/interfaces/INLEResourceResolver.h"
#include "engine/library/LibraryResourceManager.h"
#include "engine/library/MediaFileManager.h"

#include <QString>

#include <array>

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
    // library items by identifier in the manager of their kind.
    int32_t Resolve(const NLEResourceReference& reference, INLEResource** resource) override;

private:
    static constexpr int kManagerCount = 7;

    ComPtr<MediaFileManager> _mediaList;
    ComPtr<MediaFileManager> _overlays;
    std::array<ComPtr<LibraryResourceManager>, 5> _library;  // by manager kind 1 to 5
    std::array<ComPtr<INLEResourceMgr>, kManagerCount> _managers;
};

}  // namespace engine
