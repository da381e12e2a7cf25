// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

class INLEResource;

// What a project file keeps of a resource. Strings are never null (empty when unknown).
struct NLEResourceReference {
    int32_t kind;  // NLEResourceKind
    const wchar_t* path;
    const wchar_t* identifier;  // library resources: their identifier in the library
    const wchar_t* name;
};

inline constexpr GUID IID_INLEResourceResolver = {
    0xff9eddc8, 0x4e11, 0x41bd, {0xa3, 0x18, 0x37, 0x58, 0x19, 0xb7, 0x31, 0x00}};

// Re-creates the resource a saved clip referred to, from what the project file keeps of it.
// The resource library provides one; the service uses it while loading a project.
class INLEResourceResolver : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_INLEResourceResolver; }

    // NLE_OK with a new resource, or a failure (the load then keeps a plain media resource
    // with the stored kind, name and path, so that nothing of the clip is lost).
    virtual int32_t Resolve(const NLEResourceReference& reference, INLEResource** resource) = 0;

protected:
    ~INLEResourceResolver() = default;
};
