// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SystemPower.h"

#include <QString>

namespace platform {

// Power requests sent to systemd-logind (org.freedesktop.login1) on the system bus. The user
// may be asked to authorise the request by the desktop's policy agent.
class LogindSystemPower : public SystemPower {
public:
    int powerOff() override;
    int suspend() override;

private:
    // Calls the manager's `method`; 0 on success, else the D-Bus error type (never 0).
    static int callManager(const QString& method);
};

}  // namespace platform
