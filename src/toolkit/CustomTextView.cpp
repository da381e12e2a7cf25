// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/CustomTextView.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

// Accepts the events without calling the base class: an ignored one would travel on to the parent
// widget.
void CustomTextView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

void CustomTextView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    // Other buttons keep the base class's handling, such as placing the cursor and selecting text.
    QTextEdit::mousePressEvent(event);
}

void CustomTextView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTextEdit::mouseReleaseEvent(event);
}
