#include "toolkit/CustomButtonCell.h"

#include "model/core/GlobalData.h"
#include "toolkit/StretchableImage.h"

#include <QPainter>

#include <cmath>

namespace {

// "ResourceViewItemTitleColor": a grey level, or a colour; white when absent.
QColor itemTitleColour()
{
    const QVariant setting = g_dicAppSetting.value(QStringLiteral("ResourceViewItemTitleColor"));
    if (setting.typeId() == QMetaType::QColor)
        return setting.value<QColor>();
    bool isNumber = false;
    const double grey = setting.toDouble(&isNumber);
    if (isNumber)
        return QColor::fromRgbF(grey, grey, grey, 1.0);
    return Qt::white;
}

}  // namespace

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
    const QMarginsF insets(halfWidth - 2, halfHeight, halfWidth, halfHeight - 2);
    const QPixmap stretched = stretchableImageWithSize(image, _cellFrame.size(), insets);
    painter.drawPixmap(_cellFrame, stretched, QRectF(stretched.rect()));
}

QRectF CustomButtonCell::drawTitle(QPainter& painter, const QRectF& frame)
{
    return drawTitleText(painter, shownTitle(), itemTitleColour(), shownTitleFont(), frame);
}
