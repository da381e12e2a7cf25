// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/library/MediaFileManager.h"

#include "engine/interfaces/INLEResource.h"
#include "engine/media/MediaFileResource.h"
#include "engine/library/ResourceText.h"
#include "engine/com/WideString.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace engine {
// Holds media file resources in one of two modes fixed at construction: the saved media list, or
// overlay objects found by scanning folders. LoadFolder chooses loadList or loadOverlays, which
// open files through make and then put the results in place under _mutex. CreateResource opens a
// file without listing it; AddResource does the listing. SaveList writes the list back together
// with the entries that could not be opened, and needs the folder of an earlier load.
MediaFileManager::MediaFileManager(bool overlays, std::shared_ptr<const LibraryPaths> library)
    : _overlays(overlays), _library(std::move(library))
{
}

bool MediaFileManager::accepts(int32_t kind) const
{
    if (_overlays)
        return kind == NLE_RESOURCE_PIP_OBJECT || kind == NLE_RESOURCE_PIP_IMAGE_OBJECT;
    return kind == NLE_RESOURCE_VIDEO || kind == NLE_RESOURCE_AUDIO || kind == NLE_RESOURCE_IMAGE;
}

int32_t MediaFileManager::make(const QString& file, MediaFileResource::ThumbnailTime thumbnail,
                               ComPtr<MediaFileResource>* made, QString* error) const
{
    // Without a LibraryPaths object the library path handed over is an empty string.
    return MediaFileResource::create(file, _overlays, made, error, thumbnail,
                                     _library ? _library->libraryPath(file) : QString());
}

ComPtr<INLEResource> MediaFileManager::findByPath(const QString& path) const
{
    // The texts are compared as they are, so two spellings of one file's path count as different
    // files.
    return _list.find(
        [&](INLEResource* resource) { return resourceText(resource, &INLEResource::GetFilePath) == path; });
}

int32_t MediaFileManager::LoadFolder(const wchar_t* folder)
{
    if (!folder)
        return NLE_INVALID_ARG;
    const QString path = stringWithWCharString(folder);
    // Overlays can load from the built-in folder alone, so a missing user folder is an error only
    // when that one is missing too. The media list has no such fallback.
    const bool builtIn = _overlays && !_builtInFolder.isEmpty() && QFileInfo(_builtInFolder).isDir();
    if (!QFileInfo(path).isDir() && !builtIn) {
        qWarning().noquote() << "media folder not found:" << path;
        // A failed load leaves the manager empty and without a folder, so SaveList then returns
        // NLE_FAIL and does not write to the previous folder.
        Unload();
        return NLE_FILE_ERROR;
    }
    return _overlays ? loadOverlays(path) : loadList(path);
}

int32_t MediaFileManager::loadList(const QString& folder)
{
    const QString file = folder + QLatin1Char('/') + QLatin1String(kListFileName);
    QString error;
    auto entries = MediaListFile::read(file, &error);
    // A list file that does not exist reads as an empty list, so this branch is for one that
    // exists but cannot be read or parsed.
    if (!entries) {
        // Keep the damaged list beside the new one rather than writing over it.
        const QString kept = file + QStringLiteral(".damaged");
        // QFile::rename does not overwrite an existing file, so a copy kept earlier has to go
        // first; one damaged list is kept at a time.
        QFile::remove(kept);
        QFile::rename(file, kept);
        qWarning().noquote() << "media list cannot be read:" << file << "-" << error << "- kept as" << kept;
        // Loading goes on with no entries, so the call still returns NLE_OK and the folder becomes
        // usable for SaveList.
        entries.emplace();
    }
    std::vector<ComPtr<INLEResource>> resources;
    std::vector<MediaListFile::Entry> unavailable;
    for (const MediaListFile::Entry& entry : *entries) {
        ComPtr<MediaFileResource> resource;
        if (make(entry.path, MediaFileResource::ThumbnailTime::Now, &resource, &error) != NLE_OK) {
            qWarning().noquote() << "media list file unavailable:" << entry.path << "-" << error;
            // Remembered with its path and name so that SaveList can write the entry back
            // unchanged.
            unavailable.push_back(entry);
            continue;
        }
        // Puts back the name stored in the list, which may differ from the file's own.
        resource->SetName(getWCharString(entry.name).c_str());
        resources.emplace_back(resource);
    }
    // Files are opened before this point, without the lock. Folder, unavailable entries and list
    // then change together, so SaveList cannot write one folder's entries into another.
    std::lock_guard guard(_mutex);
    _folder = folder;
    _unavailable = std::move(unavailable);
    _list.replace(std::move(resources));
    return NLE_OK;
}

int32_t MediaFileManager::loadOverlays(const QString& folder)
{
    // Each file by its path below its folder; the built-in folder's first. A user's file at the
    // path of a built-in one (the copy of the library an older release made in the support
    // folder) is left out of the list but kept, for the projects that name it.
    std::vector<std::pair<QString, QString>> files;
    for (const QString& root : {_builtInFolder, folder}) {
        // An empty path makes QDir stand for the working directory, which would be scanned by
        // mistake.
        if (root.isEmpty())
            continue;
        const QDir base(root);
        QDirIterator found(root, QDir::Files, QDirIterator::Subdirectories);
        while (found.hasNext()) {
            const QString file = found.next();
            files.emplace_back(base.relativeFilePath(file), file);
        }
    }
    // The sort must be stable: built-in files were collected first, and equal relative paths have
    // to keep that order for the built-in one to win below.
    std::stable_sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ComPtr<INLEResource>> resources;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& [relative, file] = files[i];
        // Equal paths are neighbours after the sort. Built-in a.png and b.png with a user's b.png
        // give a.png, b.png, b.png, and the third, the user's, is passed over.
        if (i > 0 && files[i - 1].first == relative)
            continue;
        ComPtr<MediaFileResource> resource;
        QString error;
        if (make(file, MediaFileResource::ThumbnailTime::Now, &resource, &error) == NLE_OK)
            resources.emplace_back(resource);
        else
            qWarning().noquote() << "picture-in-picture object skipped:" << file << "-" << error;
    }
    std::lock_guard guard(_mutex);
    _folder = folder;
    _list.replace(std::move(resources));
    return NLE_OK;
}

int32_t MediaFileManager::Unload()
{
    std::lock_guard guard(_mutex);
    _folder.clear();
    _unavailable.clear();
    _list.replace({});
    return NLE_OK;
}

int32_t MediaFileManager::GetResourceCount(int32_t* count)
{
    return _list.count(count);
}

int32_t MediaFileManager::GetResource(int32_t index, INLEResource** resource)
{
    return _list.at(index, resource);
}

int32_t MediaFileManager::GetKind(int32_t* kind)
{
    if (!kind)
        return NLE_INVALID_ARG;
    *kind = NLE_MANAGER_MEDIA_FILES;
    return NLE_OK;
}

int32_t MediaFileManager::CreateResource(const wchar_t* path, INLEResource** resource)
{
    if (!path || !resource)
        return NLE_INVALID_ARG;
    return createResource(stringWithWCharString(path), MediaFileResource::ThumbnailTime::Now, resource);
}

// Writes to `resource` at once, so it must not be null; CreateResource checks that before calling.
// The new resource is handed out without being added to the list.
int32_t MediaFileManager::createResource(const QString& file, MediaFileResource::ThumbnailTime thumbnail,
                                         INLEResource** resource)
{
    *resource = nullptr;
    ComPtr<MediaFileResource> created;
    QString error;
    const int32_t result = make(file, thumbnail, &created, &error);
    if (result != NLE_OK) {
        qWarning().noquote() << "media file refused:" << file << "-" << error;
        return result;
    }
    return handOut(created, resource);
}

int32_t MediaFileManager::AddResource(INLEResource* resource)
{
    int32_t kind = -1;
    if (!resource || resource->GetKind(&kind) != NLE_OK || !accepts(kind))
        return NLE_INVALID_ARG;
    const QString path = resourceText(resource, &INLEResource::GetFilePath);
    // The path is what identifies an entry in findByPath and in the saved list, so a resource
    // without one cannot be listed.
    if (path.isEmpty())
        return NLE_INVALID_ARG;
    // Held from the lookup to the append, so that two threads adding the same path cannot both
    // find it missing. findByPath does not take _mutex, which is not recursive, and can therefore
    // be called here.
    std::lock_guard guard(_mutex);
    if (findByPath(path))
        return NLE_FAIL;
    _list.append(ComPtr<INLEResource>(resource));
    return NLE_OK;
}

int32_t MediaFileManager::RemoveResource(INLEResource* resource)
{
    if (!resource)
        return NLE_INVALID_ARG;
    // Touches neither the folder nor the unavailable entries, so _mutex is not needed.
    return _list.remove(resource) ? NLE_OK : NLE_NOT_FOUND;
}

int32_t MediaFileManager::SaveList()
{
    if (_overlays)
        return NLE_NOT_IMPLEMENTED;
    std::lock_guard guard(_mutex);
    // Empty before the first load and again after Unload.
    if (_folder.isEmpty())
        return NLE_FAIL;
    std::vector<MediaListFile::Entry> entries;
    for (const ComPtr<INLEResource>& resource : _list.items()) {
        entries.push_back({resourceText(resource.get(), &INLEResource::GetFilePath),
                           resourceText(resource.get(), &INLEResource::GetName)});
    }
    // Unavailable entries go to the end, so their place is not kept: a list A, B, C with B missing
    // is saved as A, C, B.
    entries.insert(entries.end(), _unavailable.begin(), _unavailable.end());
    const QString file = _folder + QLatin1Char('/') + QLatin1String(kListFileName);
    QString error;
    if (!MediaListFile::write(file, entries, &error)) {
        qWarning().noquote() << "media list cannot be saved:" << file << "-" << error;
        return NLE_FILE_ERROR;
    }
    return NLE_OK;
}

int32_t MediaFileManager::GetPIPFlag(int32_t* flag)
{
    if (!flag)
        return NLE_INVALID_ARG;
    *flag = _overlays ? 1 : 0;
    return NLE_OK;
}

}  // namespace engine
