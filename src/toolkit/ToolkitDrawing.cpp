// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/ToolkitDrawing.h"

#include "model/core/GlobalFunction.h"

#include <QApplication>
#include <QBitmap>
#include <QFontInfo>
#include <QPainter>
#include <QWidget>

namespace {

// Stateless helpers that place rectangles, draw the focus ring, choose fonts and cut a window to
// its painting.
const QColor kAccent(0x3B, 0x8E, 0xEA);  // the skins' accent colour

}  // namespace

QRectF fromBottomLeft(const QRectF& rect, qreal height)
{
    // A rectangle 20 high at y 10 in an area 100 high gets the top 100 - 10 - 20 = 70.
    return QRectF(rect.x(), height - rect.y() - rect.height(), rect.width(), rect.height());
}

QRectF letterboxed(const QSizeF& size, const QRectF& box)
{
    if (size.isEmpty())
        return box;
    QRectF fitted(QPointF(), getFitInSize(size, box.size()));
    fitted.moveCenter(box.center());
    return fitted;
}

void drawFocusRing(QPainter& painter, const QRectF& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kAccent, 1));
    painter.setBrush(Qt::NoBrush);
    // The pen spreads half its width to either side of its path; the half-point inset keeps the
    // line inside `rect`.
    painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

QFont toolkitFont(const QString& family, qreal pointSize)
{
    QFont font = QApplication::font();
    if (!family.isEmpty()) {
        // QFont takes a family that is not installed and silently substitutes another; QFontInfo
        // tells the one really used.
        QFont asked(family);
        if (QFontInfo(asked).family().compare(family, Qt::CaseInsensitive) == 0)
            font = asked;
    }
    font.setPointSizeF(pointSize);
    return font;
}

void maskWindowToPainting(QWidget& window)
{
    // Rendering honours the window's mask, so with the old one in place pixels cut before could
    // not come back.
    window.clearMask();
    QImage painting(window.size(), QImage::Format_ARGB32_Premultiplied);
    painting.fill(Qt::transparent);
    // Leaving out DrawWindowBackground keeps unpainted corners at the transparent fill.
    window.render(&painting, QPoint(), QRegion(), QWidget::DrawChildren);
    window.setMask(QBitmap::fromImage(painting.createAlphaMask()));
}
