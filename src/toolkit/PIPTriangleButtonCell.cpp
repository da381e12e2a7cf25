// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/PIPTriangleButtonCell.h"

#include "model/core/GlobalData.h"
#include "model/skins/SlicesManager.h"
#include "toolkit/ToolkitDrawing.h"

#include <QPainter>

namespace {

// "EditViewTextColor": a grey level; white without it.
QColor titleColour()
{
    bool isNumber = false;
    // A missing or non-numeric setting leaves isNumber false, so a stored 0 still gives black
    // instead of falling back to white.
    const double grey = g_dicAppSetting.value(QStringLiteral("EditViewTextColor")).toDouble(&isNumber);
    return isNumber ? QColor::fromRgbF(grey, grey, grey, 1.0) : QColor(Qt::white);
}

}  // namespace

PIPTriangleButtonCell::PIPTriangleButtonCell(QWidget* parent) : ImageButton(parent) {}

void PIPTriangleButtonCell::setBExpanded(bool expanded)
{
    _bExpanded = expanded;
    update();
}

// Paints from back to front through virtual hooks, so a subclass changes the look by overriding
// those and keeps this order. The triangle is drawn here directly, since drawImage is empty.
void PIPTriangleButtonCell::drawWithFrame(QPainter& painter, const QRectF& frame)
{
    drawBackground(painter, frame);
    const QString indicator = _bExpanded ? QStringLiteral("pip_table_expand") : QStringLiteral("pip_table_shrink");
    painter.drawPixmap(indicatorOrigin(),
                       SlicesManager::defaultManager().sliceNamed(indicator, QStringLiteral("EditImage")));
    drawTitle(painter, frame);
    if (hasFocus())
        drawFocusRing(painter, frame);
}

QRectF PIPTriangleButtonCell::drawTitle(QPainter& painter, const QRectF& frame)
{
    // Only the left edge moves: a frame 100 wide with an indent of 18 leaves 82 for the text
    // before it is elided.
    const QRectF titleFrame = frame.adjusted(titleIndent(), 0, 0, 0);
    // Keeps the title's font and pen from reaching the focus ring drawn afterwards.
    painter.save();
    painter.setFont(font());
    painter.setPen(titleColour());
    QRectF drawn;
    const QString shown = painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(titleFrame.width()));
    painter.drawText(titleFrame, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown, &drawn);
    painter.restore();
    return drawn;
}
