// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/CustomPopUpButton.h"

#include "model/skins/SliceAssistant.h"
#include "toolkit/ToolkitDrawing.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// Paints the closed pop-up button in layers, from the background slice up to the focus ring. The
// title's rectangle, font and shortened text are computed on demand from the current bounds, font
// size and selection, so nothing has to be refreshed when those change and painting uses the same
// values that callers can ask for.
constexpr qreal kArrowRoom = 20;  // right of the title: the skin's arrow
constexpr qreal kTitleLeft = 10;

}  // namespace

CustomPopUpButton::CustomPopUpButton(QWidget* parent) : SkinnedPopUpButton(parent) {}

void CustomPopUpButton::setTextColor(const QColor& colour)
{
    _txtColor = colour;
    update();
}

QRectF CustomPopUpButton::titleRect() const
{
    return QRectF(rect()).adjusted(0, 0, -kArrowRoom, 0);
}

QFont CustomPopUpButton::titleFont() const
{
    return toolkitFont(QStringLiteral("Lucida Grande"), _fontSize);
}

QString CustomPopUpButton::elidedTitle() const
{
    const QString title = currentIndex() < 0 ? placeholderText() : currentText();
    // Measured in the font paintEvent draws with; with another font the cut would not match the
    // drawn width.
    return QFontMetricsF(titleFont()).elidedText(title, Qt::ElideRight, titleRect().width());
}

void CustomPopUpButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The library's slice is drawn upright; the recording windows' one is drawn turned over,
    // as those windows always have (its picture reads the same both ways).
    const QString set = _isCaptureBackground ? QStringLiteral("EditImage") : QStringLiteral("mainform");
    const QString base =
        _isCaptureBackground ? QStringLiteral("resource_Capture") : QStringLiteral("resource_media_filter");
    const bool flip = _isCaptureBackground;
    SliceAssistant::draw3PartImage(painter, rect(), base + QStringLiteral("_normal"), set,
                                   QPainter::CompositionMode_SourceOver, 1.0, flip);
    // Laid over the normal slice, not drawn instead of it, so the normal one still shows wherever
    // this slice is transparent.
    if (isHighlighted())
        SliceAssistant::draw3PartImage(painter, rect(), base + QStringLiteral("_selected"), set,
                                       QPainter::CompositionMode_SourceOver, 1.0, flip);

    const QRectF title = titleRect();
    const QFont font = titleFont();
    const qreal lineHeight = QFontMetricsF(font).height();
    painter.setFont(font);
    painter.setPen(_txtColor);
    painter.drawText(QRectF(kTitleLeft, (title.height() - lineHeight) / 2, title.width(), lineHeight),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, elidedTitle());
    // Drawn last so that neither the slices nor the title cover it.
    if (hasFocus())
        drawFocusRing(painter, rect());
}
