// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "engine/interfaces/IAVFileResourceMgr.h"
#include "engine/interfaces/INLEResourceMgr.h"
#include "engine/library/LibraryPaths.h"
#include "engine/library/MediaListFile.h"
#include "engine/library/ResourceList.h"
#include "engine/media/MediaFileResource.h"

#include <QString>

#include <memory>
#include <mutex>

namespace engine {

// A manager of media file resources (kind 0): the media list of imported files, or (with
// the picture-in-picture flag) the picture-in-picture objects.
//
// The media list loads from and saves to "AVFileResource.xml" in the folder it is given.
// Files of the list that cannot be opened when it loads are left out with a log line but kept
// in the file, so that a file on a disk that is not attached comes back later. The
// picture-in-picture objects are every media file below their built-in folder (the library
// installed with the program) and below the folder given, in the order of their paths below
// those folders, a built-in file standing for a user's file at the same path; they are not
// saved. With `library`, a resource made for a file of the library has the file's library
// path as its identifier.
class MediaFileManager final : public ComBase<INLEResourceMgr, IAVFileResourceMgr> {
public:
    static constexpr char kListFileName[] = "AVFileResource.xml";

    explicit MediaFileManager(bool overlays, std::shared_ptr<const LibraryPaths> library = nullptr);

    // The listed resource whose file path is `path` (exactly), or null.
    ComPtr<INLEResource> findByPath(const QString& path) const;
    // The picture-in-picture objects of the library installed with the program, read only.
    void setBuiltInFolder(const QString& folder) { _builtInFolder = folder; }

    int32_t LoadFolder(const wchar_t* folder) override;
    int32_t Unload() override;
    int32_t GetResourceCount(int32_t* count) override;
    int32_t GetResource(int32_t index, INLEResource** resource) override;
    int32_t GetKind(int32_t* kind) override;
    // NLE_FILE_ERROR or NLE_FORMAT_ERROR (logged) when the file is no media file of this list.
    int32_t CreateResource(const wchar_t* path, INLEResource** resource) override;
    // CreateResource with the resource's thumbnail made when `thumbnail` says.
    int32_t createResource(const QString& path, MediaFileResource::ThumbnailTime thumbnail, INLEResource** resource);

    // Refuses (NLE_INVALID_ARG) a resource of another kind or without a path, and (NLE_FAIL)
    // one whose path is listed already.
    int32_t AddResource(INLEResource* resource) override;
    int32_t RemoveResource(INLEResource* resource) override;
    // The media list only; NLE_FAIL before a folder was loaded.
    int32_t SaveList() override;
    int32_t GetPIPFlag(int32_t* flag) override;

private:
    bool accepts(int32_t kind) const;
    // A resource of this manager for `file`, with its library path as identifier.
    int32_t make(const QString& file, MediaFileResource::ThumbnailTime thumbnail, ComPtr<MediaFileResource>* made,
                 QString* error) const;
    int32_t loadList(const QString& folder);
    int32_t loadOverlays(const QString& folder);

    const bool _overlays;
    const std::shared_ptr<const LibraryPaths> _library;
    QString _builtInFolder;
    ResourceList _list;
    std::mutex _mutex;  // guards the folder and the unavailable entries; taken before the list's
    QString _folder;
    std::vector<MediaListFile::Entry> _unavailable;
};

}  // namespace engine
