// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/VMScrollView.h"

#include <QScrollBar>

// Turns each scroll bar's value change into `scrolled` with both bars' current values, so a move
// along both axes emits it twice.
VMScrollView::VMScrollView(QWidget* parent) : QScrollArea(parent)
{
    const auto report = [this] { emit scrolled(visibleOrigin()); };
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, report);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, report);
}

QPoint VMScrollView::visibleOrigin() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}
