// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/skins/SkinnableButton.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QPixmap>

// A push button drawn from pictures: its image at rest, the alternate image while pressed or
// on (checked), the hover image while the pointer is over it and the disabled image while
// disabled, each only when given. A picture without a title is drawn at its own size in the
// middle (scaled down to fit); under a title it is the button's face, stretched in nine parts
// over the whole button. The title (the alternate title while pressed or on, when there is
// one) is drawn centred over the picture. Without any picture the button is drawn
// as a standard push button with the same title. It takes keyboard focus and shows a focus
// ring; its accessible name is its title, else its tool tip. The base of the toolkit's
// buttons with pictures.
class ImageButton : public QAbstractButton, public SkinnableButton {
    Q_OBJECT
public:
    explicit ImageButton(QWidget* parent = nullptr);

    void setImage(const QPixmap& image) override;
    void setAlternateImage(const QPixmap& image) override;
    void setHoverImage(const QPixmap& image) override;
    void setDisabledImage(const QPixmap& image) override;
    QPixmap image() const { return _image; }
    QPixmap alternateImage() const { return _alternateImage; }

    virtual void setTitle(const QString& title);
    virtual void setAlternateTitle(const QString& title);
    QString title() const { return text(); }
    QString alternateTitle() const { return _alternateTitle; }
    // The title's colour and font (an invalid colour: the palette's button text).
    void setTitleStyle(const QColor& colour, const QFont& font) override;
    void setAlternateTitleStyle(const QColor& colour, const QFont& font) override;
    QColor titleColor() const { return _titleColour; }
    QFont titleFont() const { return font(); }

    // Pressed, or checked.
    bool isOn() const { return isDown() || isChecked(); }
    bool isHovered() const { return _hovered; }
    // The picture the button shows in its present state; null when it has none.
    QPixmap currentImage() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

    // Draws the whole button into `frame`: the standard bevel when there is no picture, the
    // picture, the title and the focus ring.
    virtual void drawWithFrame(QPainter& painter, const QRectF& frame);
    // Draws `image` into `frame`: stretched in nine parts under a title, else centred.
    virtual void drawImage(QPainter& painter, const QPixmap& image, const QRectF& frame);
    // Draws the title shown in the present state, centred in `frame`; returns where it went.
    virtual QRectF drawTitle(QPainter& painter, const QRectF& frame);
    // Draws `title` in `colour` and `font`, centred in `frame`; returns where it went.
    QRectF drawTitleText(QPainter& painter, const QString& title, const QColor& colour, const QFont& font,
                         const QRectF& frame) const;
    // The title, its colour and its font in the present state.
    QString shownTitle() const;
    QColor shownTitleColor() const;
    QFont shownTitleFont() const;
    bool hasPictures() const;

private:
    void updateAccessibleName();

    QPixmap _image, _alternateImage, _hoverImage, _disabledImage;
    QString _alternateTitle;
    QColor _titleColour, _alternateTitleColour;
    QFont _alternateTitleFont;
    bool _hasAlternateFont = false;
    bool _hovered = false;
};
