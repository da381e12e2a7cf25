// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/TQStateExtensionView.h"

#include "toolkit/ToolkitDrawing.h"

#include <QPainter>

#include <cmath>

// Paints one picture stretched over the view, with the draw type choosing how it is cut. Each
// drawing method works out source and target rectangles measured from the bottom left, in
// device-independent units, and passes them to drawPart(), which does the conversion and skips
// empty pieces. Setters only store and schedule a repaint.
TQStateExtensionView::TQStateExtensionView(QWidget* parent) : QWidget(parent) {}

void TQStateExtensionView::setImage(const QPixmap& image)
{
    _image = image;
    update();
}

void TQStateExtensionView::setDrawType(int drawType)
{
    _drawType = drawType;
    update();
}

void TQStateExtensionView::paintEvent(QPaintEvent*)
{
    if (_image.isNull())
        return;
    QPainter painter(this);
    switch (_drawType) {
    case 0: drawNineEqualPieces(painter); break;
    case 1: drawThreePartsDown(painter); break;
    case 2: drawThreePartsAcross(painter); break;
    default: break;
    }
}

void TQStateExtensionView::drawPart(QPainter& painter, const QRectF& source, const QRectF& target) const
{
    if (source.width() <= 0 || source.height() <= 0 || target.width() <= 0 || target.height() <= 0)
        return;
    // QPainter takes the source rectangle in the pixmap's own pixels, so at a ratio of 2 a piece
    // 10 units wide is read as 20 pixels.
    const qreal ratio = _image.devicePixelRatio();
    const QRectF picture = fromBottomLeft(source, _image.deviceIndependentSize().height());
    painter.drawPixmap(
        fromBottomLeft(target, height()), _image,
        QRectF(picture.x() * ratio, picture.y() * ratio, picture.width() * ratio, picture.height() * ratio));
}

void TQStateExtensionView::drawNineEqualPieces(QPainter& painter) const
{
    const QSizeF size = _image.deviceIndependentSize();
    const qreal pieceWidth = size.width() / 3, pieceHeight = size.height() / 3;
    // A picture 30 wide in a view 100 wide gives columns of 10, 10 and 80. In a view 15 wide the
    // last would be -5, which drawPart() skips.
    const qreal columnWidths[3] = {pieceWidth, pieceWidth, width() - 2 * pieceWidth};
    const qreal rowHeights[3] = {pieceHeight, height() - 2 * pieceHeight, pieceHeight};
    qreal y = 0;
    for (int row = 0; row < 3; ++row) {  // from the bottom row up
        qreal x = 0;
        for (int column = 0; column < 3; ++column) {
            drawPart(painter, QRectF(column * pieceWidth, row * pieceHeight, pieceWidth, pieceHeight),
                     QRectF(x, y, columnWidths[column], rowHeights[row]));
            x += columnWidths[column];
        }
        y += rowHeights[row];
    }
}

void TQStateExtensionView::drawThreePartsDown(QPainter& painter) const
{
    const QSizeF size = _image.deviceIndependentSize();
    const qreal w = size.width(), h = size.height();
    const qreal cap = std::floor((h - 1) / 2);
    const qreal W = width(), H = height();
    drawPart(painter, QRectF(0, 0, w, cap), QRectF(0, 0, W, cap));
    drawPart(painter, QRectF(0, cap, w, 1), QRectF(0, cap, W, H - h / 2 + 1));
    // Drawn last because the middle part's target reaches into this area: for a picture 21 high in
    // a view 100 high, this part covers 90 to 100.
    drawPart(painter, QRectF(0, cap + 1, w, cap), QRectF(0, H - cap, W, cap));
}

void TQStateExtensionView::drawThreePartsAcross(QPainter& painter) const
{
    const QSizeF size = _image.deviceIndependentSize();
    const qreal w = size.width(), h = size.height();
    const qreal cap = std::floor((w - 1) / 2);
    const qreal W = width();
    drawPart(painter, QRectF(0, 0, cap, h), QRectF(0, 0, cap, h));
    drawPart(painter, QRectF(cap, 0, 1, h), QRectF(cap, 0, W - 2 * cap, h));
    // For an even width the source is one unit wider than the cap: 20 gives a cap of 9 and a
    // source of 10, squeezed into 9 so that no column is dropped.
    drawPart(painter, QRectF(cap + 1, 0, w - cap - 1, h), QRectF(W - cap, 0, cap, h));
}
