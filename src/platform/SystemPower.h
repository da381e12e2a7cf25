// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// Shutting the computer down or putting it to sleep (export's after-task actions). The
// default service asks the login manager over D-Bus; tests install a fake so that nothing
// ever reaches the real system.
class SystemPower {
public:
    virtual ~SystemPower() = default;

    // Each returns 0 when the request was accepted, else a nonzero error code.
    virtual int powerOff() = 0;
    virtual int suspend() = 0;

    // The installed service, or the login manager's.
    static SystemPower& current();
    // Installs `service` (not owned); nullptr goes back to the login manager's.
    static void install(SystemPower* service);
};

}  // namespace platform
