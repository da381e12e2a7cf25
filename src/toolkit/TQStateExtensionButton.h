// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/ImageButton.h"

// A picture button that shows its hover image while the pointer is over it, whether or not
// its window is active. The image shown when the pointer first enters is remembered as the
// normal image and comes back each time it leaves (an image set meanwhile by other code is
// replaced by it). A disabled or hidden button ignores the pointer.
class TQStateExtensionButton : public ImageButton {
    Q_OBJECT
public:
    using ImageButton::ImageButton;

    // Replaces the picture shown while the pointer is over the button (none: no picture).
    void setHoverImage(const QPixmap& image) override;
    bool isMouseEnter() const { return _isMouseEnter; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPixmap _normalImage;
    QPixmap _hoverImage;
    bool _isMouseEnter = false;
    bool _hasNormalImage = false;
};
