// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/ExtensionStateButton.h"

#include "toolkit/BundleImage.h"
#include "toolkit/ToolkitDrawing.h"

#include <QEnterEvent>

// Keeps its own normal, hover and disabled pictures and passes the one that suits the state to
// ImageButton::setImage(), leaving the base's separate hover and disabled slots unfilled.
// showStateImage() makes that choice from the enabled state and _isMouseEntered, while the enter
// and leave events swap the picture directly. Setting a normal picture drops both companions, so
// they must be set after it.
void ExtensionStateButton::setImage(const QPixmap& image)
{
    _normalImage = image;
    _hoverImage = QPixmap();
    _disabledImage = QPixmap();
    showStateImage();
}

void ExtensionStateButton::setImageNamed(const QString& name)
{
    // Must run before the companions are loaded, because it clears them. The name "play" leads to
    // "play", "play_hover" and "play_disable".
    setImage(BundleImage::imageNamed(name));
    _hoverImage = BundleImage::imageNamed(name + QStringLiteral("_hover"));
    _disabledImage = BundleImage::imageNamed(name + QStringLiteral("_disable"));
    // setImage() chose a picture while the companions were still null, so the choice is made
    // again.
    showStateImage();
}

void ExtensionStateButton::setHoverImage(const QPixmap& image)
{
    _hoverImage = image;
}

void ExtensionStateButton::setDisabledImage(const QPixmap& image)
{
    _disabledImage = image;
    showStateImage();
}

void ExtensionStateButton::setButtonTitleColor(const QColor& colour, qreal size, const QColor& alternateColour,
                                               qreal alternateSize)
{
    setTitleStyle(colour, toolkitFont({}, size));
    if (alternateTitle().isEmpty())
        ImageButton::setAlternateTitle(title());  // NOLINT(bugprone-parent-virtual-call): translated already, size kept
    setAlternateTitleStyle(alternateColour, toolkitFont({}, alternateSize));
}

void ExtensionStateButton::showStateImage()
{
    // Disabled wins over hover, and a state without a picture of its own falls back to the normal
    // one.
    if (!isEnabled())
        ImageButton::setImage(_disabledImage.isNull() ? _normalImage : _disabledImage);
    else if (_isMouseEntered && !_hoverImage.isNull())
        ImageButton::setImage(_hoverImage);
    else
        ImageButton::setImage(_normalImage);
}

void ExtensionStateButton::enterEvent(QEnterEvent* event)
{
    // _isMouseEntered turns true only when all these conditions hold, so it means the hover
    // picture was put up, not merely that the pointer is inside.
    if (isEnabled() && !_hoverImage.isNull() && isActiveWindow() && rect().contains(event->position().toPoint())) {
        _isMouseEntered = true;
        ImageButton::setImage(_hoverImage);
    }
    LocalizableButton::enterEvent(event);
}

void ExtensionStateButton::leaveEvent(QEvent* event)
{
    if (isEnabled() && !_hoverImage.isNull() && _isMouseEntered) {
        _isMouseEntered = false;
        ImageButton::setImage(_normalImage);
    }
    LocalizableButton::leaveEvent(event);
}

void ExtensionStateButton::changeEvent(QEvent* event)
{
    // Qt also sends this event when enabling or disabling a parent changes the button's effective
    // state.
    if (event->type() == QEvent::EnabledChange)
        showStateImage();
    LocalizableButton::changeEvent(event);
}

// The fallback names the Active group because a disabled widget's palette otherwise answers from
// its Disabled group, and the fading is done here.
QRectF ExtensionStateButton::drawTitle(QPainter& painter, const QRectF& frame)
{
    if (isEnabled())
        return LocalizableButton::drawTitle(painter, frame);
    // The title's own colour (the active one when it has none), at half opacity.
    QColor colour =
        titleColor().isValid() ? shownTitleColor() : palette().color(QPalette::Active, QPalette::ButtonText);
    // This replaces the colour's alpha instead of multiplying it.
    colour.setAlphaF(0.5);
    return drawTitleText(painter, shownTitle(), colour, shownTitleFont(), frame);
}
