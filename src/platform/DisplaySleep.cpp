// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DisplaySleep.h"

#include "platform/ScreenSaverDisplaySleep.h"

namespace platform {
namespace {

// Hands out the display sleep service: the pointer last given to install(), or, while that is
// null, a static screen saver service.
DisplaySleep* g_installed = nullptr;

}  // namespace

DisplaySleep& DisplaySleep::current()
{
    static ScreenSaverDisplaySleep screenSaver;
    return g_installed ? *g_installed : screenSaver;
}

void DisplaySleep::install(DisplaySleep* service)
{
    g_installed = service;
}

}  // namespace platform
