// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/SkinnedPopUpButton.h"

// Sets the highlight flag before the list opens and clears it after the list closes, requesting a
// repaint each time.
SkinnedPopUpButton::SkinnedPopUpButton(QWidget* parent) : QComboBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void SkinnedPopUpButton::showPopup()
{
    _highlighted = true;
    update();
    QComboBox::showPopup();
}

void SkinnedPopUpButton::hidePopup()
{
    QComboBox::hidePopup();
    _highlighted = false;
    update();
}
