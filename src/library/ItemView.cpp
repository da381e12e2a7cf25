// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/ItemView.h"

#include "model/core/SettingGrey.h"
#include "model/skins/SliceAssistant.h"
#include "platform/Bundle.h"
#include "toolkit/ToolkitDrawing.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// Paints one library cell, a picture area above a title strip of fixed height, with both places
// worked out from the widget's current size. The setters store a value and ask for a repaint;
// paintEvent() then draws from back to front, ending with the ordinary frame.
constexpr qreal kTitleHeight = 14;
// Room left around the picture for the frame; paintEvent() adds it back to find the frame's outer
// edge.
constexpr qreal kImageInset = 3;
const QString kMainform = QStringLiteral("mainform");

// "EditViewTextColor" is a grey level; white when the setting is missing.
QColor titleColour()
{
    return AppSettingGrey(QStringLiteral("EditViewTextColor")).value_or(QColor(Qt::white));
}

}  // namespace

ItemView::ItemView(const QRect& frame, QWidget* parent) : QWidget(parent)
{
    setGeometry(frame);
    setToolTip(platform::LocalizedString(QStringLiteral("Click to Apply")));
}

void ItemView::setImage(const QImage& image)
{
    _image = image;
    update();
}

void ItemView::setTitle(const QString& title)
{
    _title = title;
    update();
}

void ItemView::setIsFocus(bool focus)
{
    _isFocus = focus;
    update();
}

QRectF ItemView::titleRect() const
{
    return QRectF(0, height() - kTitleHeight, width(), kTitleHeight);
}

// A cell of 100 by 94 leaves 100 by 80 above the title, and the inset makes that 94 by 74 at (3,
// 3).
QRectF ItemView::imageRect() const
{
    return QRectF(0, 0, width(), height() - kTitleHeight)
        .adjusted(kImageInset, kImageInset, -kImageInset, -kImageInset);
}

void ItemView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF image = imageRect();
    painter.fillRect(image, Qt::black);

    const QFont font = toolkitFont(QStringLiteral("Lucida Grande"), 11);
    const QFontMetricsF metrics(font);
    const QRectF title = titleRect();
    const qreal textHeight = metrics.height();
    // Centres the line in the strip; text taller than the strip, say 16 against 14, starts 1 above
    // it.
    const QRectF textRect(title.x(), title.y() + (kTitleHeight - textHeight) / 2, title.width(), textHeight);
    painter.setFont(font);
    painter.setPen(titleColour());
    painter.drawText(textRect, Qt::AlignCenter, metrics.elidedText(_title, Qt::ElideRight, title.width()));

    // Without an image the black fill stays visible.
    if (!_image.isNull())
        painter.drawImage(letterboxed(_image.deviceIndependentSize(), image), _image);
    QRectF frame = image.adjusted(-kImageInset, -kImageInset, kImageInset, kImageInset);
    frame.moveTopLeft(QPointF(std::floor(frame.x()), std::floor(frame.y())));
    // The focus frame is drawn beneath the ordinary one, not in its place.
    if (_isFocus)
        SliceAssistant::draw9PartImage(painter, frame, QStringLiteral("resource_browse_item_background_Selected"),
                                       kMainform);
    SliceAssistant::draw9PartImage(painter, frame, QStringLiteral("resource_browse_item_background"), kMainform);
}
