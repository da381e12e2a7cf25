// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/TQStateExtensionButton.h"

// Swaps the button's picture as the pointer enters and leaves, through the base class's
// setImage().
void TQStateExtensionButton::setHoverImage(const QPixmap& image)
{
    _hoverImage = image;
}

void TQStateExtensionButton::enterEvent(QEnterEvent* event)
{
    if (isEnabled() && isVisible()) {
        _isMouseEnter = true;
        // Captured once: a leave ignored while disabled keeps the hover picture up, and the next
        // entry would otherwise store that as normal.
        if (!_hasNormalImage) {
            _normalImage = image();
            _hasNormalImage = true;
        }
        ImageButton::setImage(_hoverImage);
    }
    ImageButton::enterEvent(event);
}

void TQStateExtensionButton::leaveEvent(QEvent* event)
{
    if (isEnabled() && isVisible()) {
        _isMouseEnter = false;
        if (!_normalImage.isNull())
            ImageButton::setImage(_normalImage);
    }
    ImageButton::leaveEvent(event);
}
