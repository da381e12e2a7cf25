// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

#include <memory>

// Holder of one engine interface pointer: takes a reference when made, releases it when
// destroyed or by releasePointer(). The model's track, clip and resource classes derive from
// it. Holders are not copied: a copy of a clip is an engine clone in a holder of its own.
class ComObject {
public:
    template <class T>
    explicit ComObject(T* pointer) : _pointer(pointer ? static_cast<IUnknown*>(pointer) : nullptr)
    {
        if (_pointer)
            _pointer->AddRef();
    }
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;
    virtual ~ComObject();

    // A holder of `pointer`, or nullptr for a null pointer.
    static std::shared_ptr<ComObject> comObjectWithPointer(IUnknown* pointer);

    // The held pointer (no reference is added), or nullptr.
    IUnknown* pointerValue() const { return _pointer; }

    // The held pointer as the interface it was stored as; T must be that interface.
    template <class T>
    T* pointerValueAs() const
    {
        return static_cast<T*>(_pointer);
    }

    // Releases the held reference now and forgets the pointer.
    void releasePointer();

private:
    IUnknown* _pointer;
};
