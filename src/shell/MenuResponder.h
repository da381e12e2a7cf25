// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/MenuAction.h"

// What answers for the items of the main menu it registered (MainMenu::setTarget): whether the
// item of this action may be used now. Asked each time a menu opens and again before a
// shortcut or a click acts.
class MenuResponder {
public:
    virtual bool validateMenuItem(MenuAction action) = 0;

protected:
    ~MenuResponder() = default;
};
