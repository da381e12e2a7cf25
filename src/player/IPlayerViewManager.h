// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"
#include "player/NLERect.h"

class IPlayerView;
class QWidget;

inline constexpr GUID IID_IPlayerViewManager = {
    0xd518799a, 0xb8f2, 0x4716, {0xa4, 0xe4, 0x3f, 0x2d, 0x20, 0xf2, 0xb0, 0xac}};

// Makes the views of one media player and finds any view of the process by its id. Used on
// the main thread only.
class IPlayerViewManager : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IPlayerViewManager; }

    // A new view of this manager's player, its surface placed in `host` at `rect` (null: the
    // host's whole area).
    virtual int32_t CreateView(QWidget* host, const NLERect* rect, IPlayerView** view) = 0;
    // The live view with `id`; NLE_NOT_FOUND (and null) when there is none.
    virtual int32_t GetView(uint32_t id, IPlayerView** view) = 0;

protected:
    ~IPlayerViewManager() = default;
};
