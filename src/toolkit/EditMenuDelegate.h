// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class EditMenu;

// What an EditMenu asks its owner; every operation has an empty default.
class EditMenuDelegate {
public:
    virtual ~EditMenuDelegate() = default;

    // Before every pop-up: the owner enables or disables rows (menuItemAtIndex(),
    // menuItemWithTitle(), EditMenuItem::setIsEnable()).
    virtual void editMenuWillOpen(EditMenu*) {}
};
