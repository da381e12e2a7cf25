// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPalette>

class SkinPalette;

// The look every window of the program shares, set once for the whole application: the Fusion
// style under a palette made from the skin's colours, so that standard widgets (message boxes,
// menus and context menus, the colour and file dialogs, text fields, combo boxes, lists,
// progress bars) match the skinned windows without code of their own, and every window kept
// wholly on its screen when it opens (ScreenFitFilter). Main thread only.
class ApplicationLook {
public:
    ApplicationLook() = delete;

    // The application palette made from `skin`: the canvas behind windows, the panel colour
    // in fields and lists, control faces on buttons, the accent for selections, light text;
    // disabled texts and faces in the skin's disabled colours.
    static QPalette palette(const SkinPalette& skin);

    // Installs the style, `skin`'s palette and the screen filter in the running application.
    // With an incomplete palette nothing changes and false is returned.
    static bool install(const SkinPalette& skin);
    // The same with the bundle's palette.
    static bool install();
};
