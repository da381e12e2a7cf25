// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SystemPower.h"

#include "platform/LogindSystemPower.h"

namespace platform {
namespace {

// Hands out one process-wide power service: the installed one, else a static logind object, built
// on the first current() call either way.
SystemPower* g_installed = nullptr;

}  // namespace

SystemPower& SystemPower::current()
{
    static LogindSystemPower logind;
    return g_installed ? *g_installed : logind;
}

void SystemPower::install(SystemPower* service)
{
    g_installed = service;
}

}  // namespace platform
