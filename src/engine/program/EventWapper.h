// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/interfaces/IEventListener.h"

#include <atomic>
#include <functional>

// The engine event sink the model registers with the service: hands every event to a
// callback. Starts with one reference, owned by its creator; offers no other interface.
class EventWapper final : public IEventListener {
public:
    using Callback = std::function<int32_t(IUnknown* sender, const NLEEvent* event)>;

    explicit EventWapper(Callback callback = {});

    // Answers every request with NLE_FAIL and hands out nothing.
    int32_t QueryInterface(const GUID& iid, void** object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    // The callback's answer, or NLE_FAIL without a callback.
    int32_t OnEvent(IUnknown* sender, const NLEEvent* event) override;

private:
    ~EventWapper() = default;

    std::atomic<int32_t> _references{1};
    Callback _callback;
};
