// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/ResPopUpButtonCell.h"

#include "model/skins/SlicesManager.h"
#include "toolkit/ToolkitDrawing.h"

#include <QPainter>

// Reduces a combo box to an icon: sliceName picks the slice from the highlighted state, and both
// the size hint and the painting ask it, so they agree on the slice.
QString ResPopUpButtonCell::sliceName() const
{
    return isHighlighted() ? QStringLiteral("resource_media_sort_selected")
                           : QStringLiteral("resource_media_sort_normal");
}

QSize ResPopUpButtonCell::sizeHint() const
{
    const QPixmap icon = SlicesManager::defaultManager().sliceNamed(sliceName(), QStringLiteral("mainform"));
    // Without the slice the ordinary combo box size keeps the button from collapsing.
    return icon.isNull() ? QComboBox::sizeHint() : icon.deviceIndependentSize().toSize();
}

void ResPopUpButtonCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap icon =
        SlicesManager::defaultManager().sliceNamed(sliceName(), QStringLiteral("mainform"), devicePixelRatioF());
    if (!icon.isNull())
        painter.drawPixmap(QRectF(rect()), icon, QRectF(icon.rect()));
    if (hasFocus())
        drawFocusRing(painter, rect());
}
