// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/MySeparatorLine.h"

#include "model/skins/SlicesManager.h"
#include "toolkit/ToolkitDrawing.h"

#include <QPainter>

#include <cmath>

// Looks the slice up at each paint, works out its place measured from the bottom edge, and turns
// that into Qt's top-down coordinates just before drawing.
void MySeparatorLine::paintEvent(QPaintEvent*)
{
    const QPixmap line = SlicesManager::defaultManager().sliceNamed(QStringLiteral("meidaEdit_separateLine"),
                                                                    QStringLiteral("EditImage"));
    if (line.isNull())
        return;
    const qreal lineHeight = line.deviceIndependentSize().height();
    const qreal below = std::trunc((height() - lineHeight) / 2);
    QPainter(this).drawPixmap(fromBottomLeft(QRectF(0, below, width(), lineHeight), height()), line,
                              QRectF(line.rect()));
}
