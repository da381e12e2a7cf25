// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/library/ResourceLibrary.h"

#include "engine/interfaces/INLEResource.h"
#include "engine/com/WideString.h"

#include <QDebug>
#include <QFileInfo>

namespace engine {
namespace {

// Builds seven resource managers and routes the library's calls to them. The constructor fixes
// their order in _managers: the media list at 0, the overlays at 1 and the five item managers at 2
// to 6. Initialize and SetBuiltInFolder pass folders on to the managers and also record the root
// in the LibraryPaths object that the two media file managers share. Resolve turns a saved
// reference into a resource, asking fileOf for the file of media and overlays and the item
// managers for other kinds.
int32_t load(INLEResourceMgr* manager, const QString& folder)
{
    return manager->LoadFolder(getWCharString(folder).c_str());
}

}  // namespace

ResourceLibrary::ResourceLibrary()
    : _paths(std::make_shared<LibraryPaths>()), _mediaList(makeCom<MediaFileManager>(false, _paths)),
      _overlays(makeCom<MediaFileManager>(true, _paths))
{
    _managers[0] = ComPtr<INLEResourceMgr>(_mediaList);
    _managers[1] = ComPtr<INLEResourceMgr>(_overlays);
    for (std::size_t i = 0; i < _library.size(); ++i) {
        // Kinds start at 1 but the array at 0: _library[0] has kind 1 and is _managers[2],
        // _library[4] has kind 5 and is _managers[6].
        _library[i] = makeCom<LibraryResourceManager>(static_cast<int32_t>(i + 1));
        _managers[i + 2] = ComPtr<INLEResourceMgr>(_library[i]);
    }
}

int32_t ResourceLibrary::Initialize(const wchar_t* folder)
{
    const QString root = stringWithWCharString(folder);
    // Returns before anything is changed, so a bad folder leaves the earlier paths and loaded
    // managers as they were.
    if (root.isEmpty() || !QFileInfo(root).isDir()) {
        qWarning().noquote() << "resource library folder not found:" << root;
        return NLE_FILE_ERROR;
    }
    _paths->setUserFolder(root);
    // The results of these loads are dropped, so one failing manager neither stops the next nor
    // changes the returned NLE_OK.
    load(_mediaList.get(), root);
    load(_overlays.get(), root + QLatin1Char('/') + QLatin1String(LibraryPaths::kOverlayFolder));
    for (std::size_t i = 0; i < _library.size(); ++i)
        load(_library[i].get(), root + QLatin1Char('/') + QLatin1String(LibraryPaths::kItemFolders[i]));
    return NLE_OK;
}

int32_t ResourceLibrary::SetBuiltInFolder(const wchar_t* folder)
{
    // Only null is refused; unlike Initialize, this does not check that the folder exists.
    if (!folder)
        return NLE_INVALID_ARG;
    const QString root = stringWithWCharString(folder);
    _paths->setBuiltInFolder(root);
    _overlays->setBuiltInFolder(root + QLatin1Char('/') + QLatin1String(LibraryPaths::kOverlayFolder));
    for (std::size_t i = 0; i < _library.size(); ++i)
        _library[i]->setBuiltInFolder(root + QLatin1Char('/') + QLatin1String(LibraryPaths::kItemFolders[i]));
    return NLE_OK;
}

int32_t ResourceLibrary::GetManagerCount(int32_t* count)
{
    if (!count)
        return NLE_INVALID_ARG;
    *count = kManagerCount;
    return NLE_OK;
}

int32_t ResourceLibrary::GetManager(int32_t index, INLEResourceMgr** manager)
{
    if (!manager)
        return NLE_INVALID_ARG;
    *manager = nullptr;
    if (index < 0 || index >= kManagerCount)
        return NLE_OUT_OF_RANGE;
    return handOut(_managers[static_cast<std::size_t>(index)], manager);
}

int32_t ResourceLibrary::Resolve(const NLEResourceReference& reference, INLEResource** resource)
{
    if (!resource)
        return NLE_INVALID_ARG;
    *resource = nullptr;
    switch (reference.kind) {
    case NLE_RESOURCE_VIDEO:
    case NLE_RESOURCE_AUDIO:
    case NLE_RESOURCE_IMAGE:
    case NLE_RESOURCE_PIP_OBJECT:
    case NLE_RESOURCE_PIP_IMAGE_OBJECT: {
        // Relies on both picture-in-picture kinds having higher values than video, audio and
        // image.
        const bool overlay = reference.kind >= NLE_RESOURCE_PIP_OBJECT;
        MediaFileManager* manager = overlay ? _overlays.get() : _mediaList.get();
        const QString path = fileOf(reference);
        // A listed resource is returned as it is, without taking the reference's name; only a
        // newly created one is renamed.
        if (const ComPtr<INLEResource> listed = manager->findByPath(path))
            return handOut(listed, resource);
        // A project's or a setting's file, read as the project opens: its picture comes after.
        ComPtr<INLEResource> created;
        const int32_t result = manager->createResource(path, MediaFileResource::ThumbnailTime::Later, created.put());
        if (result == NLE_OK && reference.name && *reference.name)
            created->SetName(reference.name);
        *resource = created.detach();
        return result;
    }
    default:
        for (const ComPtr<LibraryResourceManager>& manager : _library) {
            if (manager->resourceKind() == reference.kind) {
                // detach hands the reference held here to the caller, who then has to release it.
                ComPtr<INLEResource> found = manager->findByIdentifier(stringWithWCharString(reference.identifier));
                *resource = found.detach();
                return *resource ? NLE_OK : NLE_NOT_FOUND;
            }
        }
        return NLE_NOT_FOUND;
    }
}

// Tries the identifier first, then the saved path, then the library path found from it. When all
// fail, the saved path comes back unchanged, so Resolve still has a path to look up or to report
// an error for.
QString ResourceLibrary::fileOf(const NLEResourceReference& reference) const
{
    const QString identifier = stringWithWCharString(reference.identifier);
    if (QString file = identifier.isEmpty() ? QString() : _paths->file(identifier); !file.isEmpty())
        return file;
    QString path = stringWithWCharString(reference.path);
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const QString mapped = _paths->fileOfSavedPath(path);
    return mapped.isEmpty() ? path : mapped;
}

}  // namespace engine
