// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/EditMenuBgView.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Fills the whole widget with one antialiased white shape; the pixels outside the rounded corners
// are not painted here, so what lies behind can show through.
constexpr qreal kCornerRadius = 4;

}  // namespace

EditMenuBgView::EditMenuBgView(QWidget* parent) : QWidget(parent) {}

void EditMenuBgView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(rounded, Qt::white);
}
