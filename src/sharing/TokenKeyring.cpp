// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/TokenKeyring.h"

#include "sharing/DesktopKeyring.h"

namespace sharing {

namespace {
// Chooses the keyring callers get: the installed one, otherwise a shared desktop keyring.
TokenKeyring* installedKeyring = nullptr;
}

TokenKeyring& TokenKeyring::current()
{
    static DesktopKeyring desktop;
    return installedKeyring ? *installedKeyring : desktop;
}

void TokenKeyring::install(TokenKeyring* keyring)
{
    // Only the pointer is stored, so the keyring must outlive its installation.
    installedKeyring = keyring;
}

}  // namespace sharing
