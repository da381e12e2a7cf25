// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

class INLEResourceMgr;

inline constexpr GUID IID_INLEResourceLib = {
    0xffa59b77, 0xfe72, 0x4c7b, {0xba, 0x5e, 0xa0, 0xd8, 0x2a, 0x40, 0x5e, 0xf9}};

// The resource library: the set of resource managers. Made by CreateNLEResourceLibInstance.
class INLEResourceLib : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_INLEResourceLib; }

    // Loads every manager from its folder below `folder`, the user's library folder (the
    // product's support folder: the media list, downloaded packs), after the items of the
    // built-in folder, when one was set.
    virtual int32_t Initialize(const wchar_t* folder) = 0;
    // The library installed with the program (the bundle's "library"), read where it is and
    // never written; its managers' folders below it are loaded before the user's, at
    // Initialize and whenever a manager loads its folder again. Set before Initialize.
    virtual int32_t SetBuiltInFolder(const wchar_t* folder) = 0;
    virtual int32_t GetManagerCount(int32_t* count) = 0;
    virtual int32_t GetManager(int32_t index, INLEResourceMgr** manager) = 0;

protected:
    ~INLEResourceLib() = default;
};
