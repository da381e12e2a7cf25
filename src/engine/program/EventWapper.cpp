// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/program/EventWapper.h"

#include <utility>

// Passes engine events to a stored function and deletes itself with its last reference, so it must
// be created with new and given up through Release().
EventWapper::EventWapper(Callback callback) : _callback(std::move(callback)) {}

int32_t EventWapper::QueryInterface(const GUID&, void** object)
{
    if (object)
        *object = nullptr;
    return NLE_FAIL;
}

uint32_t EventWapper::AddRef()
{
    return static_cast<uint32_t>(_references.fetch_add(1) + 1);
}

uint32_t EventWapper::Release()
{
    // Uses the value fetch_sub returned, as rereading the counter could see another thread's
    // change.
    const int32_t left = _references.fetch_sub(1) - 1;
    if (left == 0)
        delete this;
    return static_cast<uint32_t>(left);
}

int32_t EventWapper::OnEvent(IUnknown* sender, const NLEEvent* event)
{
    return _callback ? _callback(sender, event) : NLE_FAIL;
}
