// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/CustomButtonCell.h"

#include "toolkit/SettingColors.h"
#include "toolkit/StretchableImage.h"

#include <QPainter>

#include <cmath>

// Records the frame before handing over to the base class drawing, because drawImage stretches the
// picture over this recorded frame and not over the rectangle it is passed.
void CustomButtonCell::drawWithFrame(QPainter& painter, const QRectF& frame)
{
    _cellFrame = frame;
    ImageButton::drawWithFrame(painter, frame);
}

void CustomButtonCell::drawImage(QPainter& painter, const QPixmap& image, const QRectF&)
{
    if (image.isNull() || _cellFrame.isEmpty())
        return;
    const QSizeF size = image.deviceIndependentSize();
    const qreal halfWidth = std::floor(size.width() / 2), halfHeight = std::floor(size.height() / 2);
    // The order is left, top, right, bottom. A 21 x 11 picture has halves 10 and 5, so the insets
    // are 8, 5, 10 and 3, which leaves 3 points to stretch in either direction.
    const QMarginsF insets(halfWidth - 2, halfHeight, halfWidth, halfHeight - 2);
    const QPixmap stretched = stretchableImageWithSize(image, _cellFrame.size(), insets);
    painter.drawPixmap(_cellFrame, stretched, QRectF(stretched.rect()));
}

QRectF CustomButtonCell::drawTitle(QPainter& painter, const QRectF& frame)
{
    return drawTitleText(painter, shownTitle(), settingColor(QStringLiteral("ResourceViewItemTitleColor"), Qt::white),
                         shownTitleFont(), frame);
}
