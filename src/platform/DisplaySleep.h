// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

// Keeping the display awake while long work runs (an export). The default service asks the
// desktop's screen saver on the session bus; without one, or without a bus, requests are
// logged and nothing is held. Tests install a fake or give the default a private bus.
class DisplaySleep {
public:
    virtual ~DisplaySleep() = default;

    // Keeps the display from sleeping, giving `reason` to the desktop; the cookie to release
    // it with, or nothing when it could not be held.
    virtual std::optional<uint32_t> inhibit(const QString& reason) = 0;
    // Lets the display sleep again after inhibit() gave `cookie`.
    virtual void release(uint32_t cookie) = 0;

    // The installed service, or the screen saver's.
    static DisplaySleep& current();
    // Installs `service` (not owned); nullptr goes back to the screen saver's.
    static void install(DisplaySleep* service);
};

}  // namespace platform
