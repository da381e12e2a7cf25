// SPDX-License-Identifier: GPL-3.0-or-later
// The sign-in sheet linked into this test program: the pages make it here instead of loading
// the sign-in module.

#include "sharing/ShareViewController.h"
#include "sharing/SignInSheetModule.h"

namespace {

const bool linked = [] {
    sharing::SignInSheetModule::setMaker(
        [] { return static_cast<sharing::SignInSheet*>(&ShareViewController::sharedShareViewController()); });
    return true;
}();

}  // namespace
