// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

#include <atomic>

namespace engine {

// Reference counting and QueryInterface for the engine's own objects. `Interfaces` are the
// interfaces the object implements; the first one also answers IID_IUnknown. An object
// starts with one reference; creators hand it over with ComPtr::adopt or makeCom.
template <class First, class... Rest>
class ComBase : public First, public Rest... {
public:
    ComBase(const ComBase&) = delete;
    ComBase& operator=(const ComBase&) = delete;

    int32_t QueryInterface(const GUID& iid, void** object) override
    {
        if (!object)
            return NLE_INVALID_ARG;
        *object = offersInterface(iid) ? findInterface(iid) : nullptr;
        if (*object) {
            AddRef();
            return NLE_OK;
        }
        *object = queryTearOff(iid);
        return *object ? NLE_OK : NLE_NO_INTERFACE;
    }

    uint32_t AddRef() override { return _references.fetch_add(1, std::memory_order_relaxed) + 1; }

    uint32_t Release() override
    {
        const uint32_t left = _references.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    ComBase() = default;
    virtual ~ComBase() = default;

    // False for an interface of `Interfaces` that this object does not offer after all (an
    // image interface on a resource that is no picture). The default offers them all.
    virtual bool offersInterface(const GUID&) const { return true; }

    // An interface served by a separate object made on request (with its one reference), or
    // nullptr. The default offers none.
    virtual void* queryTearOff(const GUID&) { return nullptr; }

private:
    void* findInterface(const GUID& iid)
    {
        if (iid == IID_IUnknown)
            return static_cast<IUnknown*>(static_cast<First*>(this));
        if (iid == First::iid())
            return static_cast<First*>(this);
        void* found = nullptr;
        (void)((iid == Rest::iid() ? (found = static_cast<Rest*>(this), true) : false) || ...);
        return found;
    }

    std::atomic<uint32_t> _references{1};
};

}  // namespace engine
