// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/library/LibraryResourceManager.h"

#include "engine/interfaces/INLEResource.h"
#include "engine/library/LibraryFolder.h"
#include "engine/library/ResourceText.h"
#include "engine/com/WideString.h"

namespace engine {
namespace {

// Translates a manager kind into the resource kind it holds, loads the items of that kind and
// serves them by position from _list or by identifier from a hash. LoadFolder and Unload both go
// through replaceItems, which builds the hash and then exchanges hash and list. _indexMutex covers
// the hash alone.
int32_t resourceKindOf(int32_t managerKind)
{
    switch (managerKind) {
    case NLE_MANAGER_TRANSITIONS: return NLE_RESOURCE_TRANSITION;
    case NLE_MANAGER_CAPTIONS: return NLE_RESOURCE_TITLE;
    case NLE_MANAGER_EFFECTS: return NLE_RESOURCE_EFFECT;
    case NLE_MANAGER_MOTIONS: return NLE_RESOURCE_MOTION;
    // NLE_MANAGER_MASKS ends up here, and so would a value outside the documented range.
    default: return NLE_RESOURCE_MASK;
    }
}

}  // namespace

LibraryResourceManager::LibraryResourceManager(int32_t managerKind)
    : _managerKind(managerKind), _resourceKind(resourceKindOf(managerKind))
{
}

ComPtr<INLEResource> LibraryResourceManager::findByIdentifier(const QString& identifier) const
{
    std::lock_guard guard(_indexMutex);
    // QHash::value gives a null ComPtr for an unknown identifier and inserts nothing, which keeps
    // this method const.
    return _byIdentifier.value(identifier);
}

void LibraryResourceManager::replaceItems(std::vector<ComPtr<INLEResource>> items)
{
    // Filled before the lock is taken, so that lookups wait for a single move and not for the
    // reading of all identifiers.
    QHash<QString, ComPtr<INLEResource>> byIdentifier;
    for (const ComPtr<INLEResource>& item : items) {
        const QString identifier = resourceText(item.get(), &INLEResource::GetIdentifier);
        if (!byIdentifier.contains(identifier))  // the first of several is the one found
            byIdentifier.insert(identifier, item);
    }
    {
        std::lock_guard guard(_indexMutex);
        _byIdentifier = std::move(byIdentifier);
    }
    // Moved last because the loop above still reads the vector. With identifiers a, b, a the list
    // keeps three items, while the hash holds two and finds the first a.
    _list.replace(std::move(items));
}

bool LibraryResourceManager::offersInterface(const GUID& iid) const
{
    // False in one case: ISubPicResourceMgr asked of a manager that does not hold masks.
    return !(iid == IID_ISubPicResourceMgr) || _managerKind == NLE_MANAGER_MASKS;
}

int32_t LibraryResourceManager::LoadFolder(const wchar_t* folder)
{
    if (!folder)
        return NLE_INVALID_ARG;
    std::vector<ComPtr<INLEResource>> resources;
    QStringList folders{stringWithWCharString(folder)};
    if (!_builtInFolder.isEmpty())
        folders.prepend(_builtInFolder);
    const bool found = LibraryFolder::load(folders, _resourceKind, &resources);
    // Done whether or not a folder was found, so a load that returns NLE_FILE_ERROR has already
    // dropped the items of the load before it.
    replaceItems(std::move(resources));
    return found ? NLE_OK : NLE_FILE_ERROR;
}

int32_t LibraryResourceManager::Unload()
{
    replaceItems({});
    return NLE_OK;
}

int32_t LibraryResourceManager::GetResourceCount(int32_t* count)
{
    return _list.count(count);
}

int32_t LibraryResourceManager::GetResource(int32_t index, INLEResource** resource)
{
    return _list.at(index, resource);
}

int32_t LibraryResourceManager::GetKind(int32_t* kind)
{
    if (!kind)
        return NLE_INVALID_ARG;
    *kind = _managerKind;
    return NLE_OK;
}

int32_t LibraryResourceManager::CreateResource(const wchar_t*, INLEResource** resource)
{
    // The caller's pointer is cleared even though nothing is made, so it is never left
    // uninitialised.
    if (resource)
        *resource = nullptr;
    return NLE_NOT_IMPLEMENTED;
}

int32_t LibraryResourceManager::GetMaskManager(INLEResourceMgr** manager)
{
    return handOut(ComPtr<INLEResourceMgr>(this), manager);
}

}  // namespace engine
