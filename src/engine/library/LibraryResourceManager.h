// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "engine/interfaces/INLEResourceMgr.h"
#include "engine/interfaces/ISubPicResourceMgr.h"
#include "engine/library/ResourceList.h"

#include <QHash>
#include <QString>

#include <mutex>
#include <vector>

namespace engine {

// A manager of built-in library items: transitions, captions, effects, motions or masks,
// each item a folder with a descriptor (see LibraryFolder). The mask manager (kind 5) is also
// the overlay manager: it answers ISubPicResourceMgr and hands itself out as the mask manager.
class LibraryResourceManager final : public ComBase<INLEResourceMgr, ISubPicResourceMgr> {
public:
    // `managerKind` is one of NLE_MANAGER_TRANSITIONS to NLE_MANAGER_MASKS.
    explicit LibraryResourceManager(int32_t managerKind);

    // The engine resource kind the manager holds.
    int32_t resourceKind() const { return _resourceKind; }
    // The first item with that identifier, or null.
    ComPtr<INLEResource> findByIdentifier(const QString& identifier) const;
    // The folder of the library installed with the program, read only: every load takes its
    // items first, then those of the folder given to LoadFolder (see LibraryFolder::load).
    void setBuiltInFolder(const QString& folder) { _builtInFolder = folder; }

    // Loads the items of the built-in folder and of `folder`; NLE_FILE_ERROR when neither is
    // a folder.
    int32_t LoadFolder(const wchar_t* folder) override;
    int32_t Unload() override;
    int32_t GetResourceCount(int32_t* count) override;
    int32_t GetResource(int32_t index, INLEResource** resource) override;
    int32_t GetKind(int32_t* kind) override;
    // Library items are not made from media files.
    int32_t CreateResource(const wchar_t* path, INLEResource** resource) override;

    int32_t GetMaskManager(INLEResourceMgr** manager) override;

protected:
    bool offersInterface(const GUID& iid) const override;

private:
    // Makes `items` the manager's items, indexed by identifier: every clip of a library item
    // finds its item by identifier, many times over in a rebuild of the timeline's views.
    void replaceItems(std::vector<ComPtr<INLEResource>> items);

    const int32_t _managerKind;
    const int32_t _resourceKind;
    QString _builtInFolder;
    ResourceList _list;
    mutable std::mutex _indexMutex;
    QHash<QString, ComPtr<INLEResource>> _byIdentifier;
};

}  // namespace engine
