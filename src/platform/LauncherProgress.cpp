// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LauncherProgress.h"

#include "platform/UnityLauncherProgress.h"

namespace platform {
namespace {

// Hands out the launcher progress service: the pointer last given to install(), or, while that is
// null, a static one for the session bus.
LauncherProgress* g_installed = nullptr;

}  // namespace

LauncherProgress& LauncherProgress::current()
{
    static UnityLauncherProgress sessionBus;
    return g_installed ? *g_installed : sessionBus;
}

void LauncherProgress::install(LauncherProgress* service)
{
    g_installed = service;
}

}  // namespace platform
