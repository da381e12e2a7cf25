// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/LocalizableButton.h"

// A localisable picture button with a hover and a disabled picture. Given a bundle picture by
// name (setImageNamed), it takes the pictures of that name plus "_hover" and "_disable" as its
// companions when the bundle has them. The hover picture shows only while the pointer is
// inside the button and its window is the active one; disabling shows the disabled picture,
// or keeps the normal one without it. A disabled button draws its title at half opacity in
// its own colour.
class ExtensionStateButton : public LocalizableButton {
    Q_OBJECT
public:
    using LocalizableButton::LocalizableButton;

    // The normal picture, without companions.
    void setImage(const QPixmap& image) override;
    // The bundle picture `name` with its "_hover" and "_disable" companions (either may be
    // missing); a missing picture gives none.
    void setImageNamed(const QString& name);
    void setHoverImage(const QPixmap& image) override;
    void setDisabledImage(const QPixmap& image) override;
    QPixmap normalImage() const { return _normalImage; }
    QPixmap hoverImage() const { return _hoverImage; }
    QPixmap disabledImage() const { return _disabledImage; }
    bool isMouseEntered() const { return _isMouseEntered; }

    // The title in `colour` and the user-interface font of `size` points, the alternate title
    // (the title when it has none) in `alternateColour` and `alternateSize`.
    void setButtonTitleColor(const QColor& colour, qreal size, const QColor& alternateColour, qreal alternateSize);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    QRectF drawTitle(QPainter& painter, const QRectF& frame) override;

private:
    void showStateImage();

    QPixmap _normalImage, _hoverImage, _disabledImage;
    bool _isMouseEntered = false;
};
