// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

#include <cstddef>
#include <utility>

// Holds one reference to an engine object and releases it when it goes.
//   ComPtr<IClip> clip;                 service->CreateClip(desc, clip.put());
//   ComPtr<IClip> shared(rawPointer);   // takes a reference of its own
//   auto owned = ComPtr<IClip>::adopt(p);  // takes over a reference the caller owns
//   ComPtr<ISerialize> s = program.as<ISerialize>();
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    explicit ComPtr(T* pointer) : _pointer(pointer) { addRef(); }
    ComPtr(const ComPtr& other) : _pointer(other._pointer) { addRef(); }
    ComPtr(ComPtr&& other) noexcept : _pointer(std::exchange(other._pointer, nullptr)) {}
    template <class U>
    ComPtr(const ComPtr<U>& other) : _pointer(other.get())
    {
        addRef();
    }
    ~ComPtr() { reset(); }

    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(_pointer, other._pointer);
        return *this;
    }

    static ComPtr adopt(T* pointer)
    {
        ComPtr result;
        result._pointer = pointer;
        return result;
    }

    T* get() const { return _pointer; }
    T* operator->() const { return _pointer; }
    T& operator*() const { return *_pointer; }
    explicit operator bool() const { return _pointer != nullptr; }

    void reset()
    {
        if (T* old = std::exchange(_pointer, nullptr))
            old->Release();
    }

    // For an out-parameter: drops the current reference and lends the slot.
    T** put()
    {
        reset();
        return &_pointer;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }

    // Gives up the reference without releasing it; the caller owns it now.
    T* detach() { return std::exchange(_pointer, nullptr); }

    // The object's interface U through QueryInterface, or null.
    template <class U>
    ComPtr<U> as() const
    {
        ComPtr<U> result;
        if (_pointer)
            _pointer->QueryInterface(U::iid(), result.putVoid());
        return result;
    }

    friend bool operator==(const ComPtr& a, const ComPtr& b) { return a._pointer == b._pointer; }
    friend bool operator==(const ComPtr& a, std::nullptr_t) { return a._pointer == nullptr; }

private:
    void addRef()
    {
        if (_pointer)
            _pointer->AddRef();
    }

    T* _pointer = nullptr;
};

// Hands one reference to `object` out through the out-parameter `out` (nullptr for a null
// object): the ending of every engine getter that gives an interface.
template <class Interface, class Object>
int32_t handOut(const ComPtr<Object>& object, Interface** out)
{
    if (!out)
        return NLE_INVALID_ARG;
    *out = ComPtr<Interface>(object).detach();
    return NLE_OK;
}

// Makes an engine object (which starts with one reference) and hands that reference over.
template <class T, class... Args>
ComPtr<T> makeCom(Args&&... args)
{
    return ComPtr<T>::adopt(new T(std::forward<Args>(args)...));
}
