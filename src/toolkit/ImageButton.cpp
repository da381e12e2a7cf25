// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/ImageButton.h"

#include "model/skins/SliceDrawing.h"
#include "toolkit/ToolkitDrawing.h"

#include <QEnterEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace {

// Draws a push button from the picture that suits its state, or with the style's bevel when it has
// no pictures. Setters store their value and ask for a repaint; paintEvent() passes the widget's
// rectangle to drawWithFrame(), which gets the picture from currentImage() and the title from
// drawTitle(). The state is read at each paint, so no chosen picture is stored. The drawing steps
// are virtual, so a subclass can replace one and keep the others.
constexpr int kTitlePadding = 8;  // points left and right of a title over a picture

}  // namespace

ImageButton::ImageButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void ImageButton::setImage(const QPixmap& image)
{
    _image = image;
    // sizeHint() takes the picture's size from _image alone, so this picture setter is the one
    // that tells the layout.
    updateGeometry();
    update();
}

void ImageButton::setAlternateImage(const QPixmap& image)
{
    _alternateImage = image;
    update();
}

void ImageButton::setHoverImage(const QPixmap& image)
{
    _hoverImage = image;
    update();
}

void ImageButton::setDisabledImage(const QPixmap& image)
{
    _disabledImage = image;
    update();
}

void ImageButton::setTitle(const QString& title)
{
    setText(title);
    updateAccessibleName();
}

void ImageButton::setAlternateTitle(const QString& title)
{
    _alternateTitle = title;
    update();
}

void ImageButton::setTitleStyle(const QColor& colour, const QFont& font)
{
    _titleColour = colour;
    setFont(font);
    update();
}

void ImageButton::setAlternateTitleStyle(const QColor& colour, const QFont& font)
{
    _alternateTitleColour = colour;
    _alternateTitleFont = font;
    // A QFont has no invalid value to stand for "not given", as a QColor has, so a flag records
    // it.
    _hasAlternateFont = true;
    update();
}

// The order decides: disabled, then on, then hovered, then normal. A pressed button under the
// pointer therefore shows its alternate image, and a state without its own picture falls through.
QPixmap ImageButton::currentImage() const
{
    if (!isEnabled())
        return _disabledImage.isNull() ? _image : _disabledImage;
    if (isOn() && !_alternateImage.isNull())
        return _alternateImage;
    if (_hovered && !_hoverImage.isNull())
        return _hoverImage;
    return _image;
}

bool ImageButton::hasPictures() const
{
    return !(_image.isNull() && _alternateImage.isNull() && _hoverImage.isNull() && _disabledImage.isNull());
}

QString ImageButton::shownTitle() const
{
    return isOn() && !_alternateTitle.isEmpty() ? _alternateTitle : text();
}

QColor ImageButton::shownTitleColor() const
{
    if (isOn() && _alternateTitleColour.isValid())
        return _alternateTitleColour;
    return _titleColour.isValid() ? _titleColour : palette().color(QPalette::ButtonText);
}

QFont ImageButton::shownTitleFont() const
{
    return isOn() && _hasAlternateFont ? _alternateTitleFont : font();
}

QSize ImageButton::sizeHint() const
{
    // The larger of both titles counts, so switching between them does not change the hint.
    const QSize title = fontMetrics()
                            .size(Qt::TextSingleLine, text())
                            .expandedTo(fontMetrics().size(Qt::TextSingleLine, _alternateTitle));
    if (!hasPictures()) {
        QStyleOptionButton option;
        option.initFrom(this);
        return style()->sizeFromContents(QStyle::CT_PushButton, &option, title, this);
    }
    // In points, not pixels: a 64-pixel picture with a device pixel ratio of 2 counts as 32.
    const QSize picture = _image.deviceIndependentSize().toSize();
    // A title of 40 by 14 asks for 56 by 18; with a picture of 60 by 12 the hint is 60 by 18.
    // Without a title the invalid QSize (−1 by −1) leaves the picture's size as it is.
    const QSize titled = title.isEmpty() ? QSize() : title + QSize(2 * kTitlePadding, 4);
    return picture.expandedTo(titled);
}

void ImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawWithFrame(painter, rect());
}

void ImageButton::drawWithFrame(QPainter& painter, const QRectF& frame)
{
    if (!hasPictures()) {
        QStyleOptionButton option;
        option.initFrom(this);
        // initFrom() filled in the widget's own rectangle; the bevel has to go where the caller
        // asked.
        option.rect = frame.toRect();
        if (_hovered)
            option.state |= QStyle::State_MouseOver;
        if (isOn())
            option.state |= QStyle::State_Sunken;
        else
            option.state |= QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    } else {
        drawImage(painter, currentImage(), frame);
    }
    drawTitle(painter, frame);
    // Drawn last so that the ring lies over the picture and title.
    if (hasFocus() && hasPictures())
        drawFocusRing(painter, frame);
}

void ImageButton::drawImage(QPainter& painter, const QPixmap& image, const QRectF& frame)
{
    if (image.isNull())
        return;
    // This tests text(), not shownTitle(), so the drawing mode does not change when the button is
    // pressed or checked.
    if (!text().isEmpty()) {  // a face under a title: stretched, edges kept
        drawImage9PartInVisibleRectOfViewBounds(painter, image, frame, frame);
        return;
    }
    QSizeF size = image.deviceIndependentSize();
    // Only ever scales down: a 64 by 32 picture in a 32 by 32 frame becomes 32 by 16, placed 8
    // points from the top.
    if (size.width() > frame.width() || size.height() > frame.height())
        size.scale(frame.size(), Qt::KeepAspectRatio);
    const QRectF target(frame.center().x() - size.width() / 2, frame.center().y() - size.height() / 2, size.width(),
                        size.height());
    // The source rectangle is in the pixmap's own pixels while the target is in points, so
    // image.rect() covers the whole picture at any pixel ratio.
    painter.drawPixmap(target, image, QRectF(image.rect()));
}

QRectF ImageButton::drawTitle(QPainter& painter, const QRectF& frame)
{
    return drawTitleText(painter, shownTitle(), shownTitleColor(), shownTitleFont(), frame);
}

QRectF ImageButton::drawTitleText(QPainter& painter, const QString& title, const QColor& colour, const QFont& font,
                                  const QRectF& frame) const
{
    if (title.isEmpty())
        return {};
    // Keeps this title's font and pen from carrying over into what the caller draws next.
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    QRectF drawn;
    painter.drawText(frame, Qt::AlignCenter | Qt::TextSingleLine, title, &drawn);
    painter.restore();
    return drawn;
}

void ImageButton::enterEvent(QEnterEvent* event)
{
    _hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ImageButton::leaveEvent(QEvent* event)
{
    _hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

bool ImageButton::event(QEvent* event)
{
    // setToolTip() is not virtual, so this event is how a new tool tip is noticed; an untitled
    // button takes its accessible name from it.
    if (event->type() == QEvent::ToolTipChange)
        updateAccessibleName();
    return QAbstractButton::event(event);
}

void ImageButton::updateAccessibleName()
{
    setAccessibleName(text().isEmpty() ? toolTip() : text());
}
