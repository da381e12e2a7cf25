// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/DisableMouseActionView.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Events of the left button, or of the pointer moving with no button held.
bool isBlocked(const QMouseEvent* event)
{
    // button() is empty for a move, so the held buttons decide: a drag with left and right
    // together is blocked, one with right alone is not.
    if (event->type() == QEvent::MouseMove)
        return event->buttons() == Qt::NoButton || (event->buttons() & Qt::LeftButton);
    return event->button() == Qt::LeftButton;
}

}  // namespace

DisableMouseActionView::DisableMouseActionView(QWidget* parent) : QWidget(parent)
{
    // With no background painted, the covered controls stay visible.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setMouseTracking(true);
    // Key presses go to the focused widget, so the view can take them only after a click has given
    // it the focus.
    setFocusPolicy(Qt::ClickFocus);
}

void DisableMouseActionView::coverArea(QWidget* area)
{
    // Must come before setParent, which replaces the parent that the filter was installed on.
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    setParent(area);
    if (!area)
        return;
    area->installEventFilter(this);
    setGeometry(area->rect());
    raise();
    // setParent hides a widget, so it has to be shown again, even when it was visible before.
    show();
}

bool DisableMouseActionView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (!isBlocked(static_cast<QMouseEvent*>(event))) {
            // Ignoring the event and returning false lets Qt offer it to the parent.
            event->ignore();
            return false;
        }
        event->accept();
        return true;
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove: event->accept(); return true;
    default: return QWidget::event(event);
    }
}

bool DisableMouseActionView::eventFilter(QObject* watched, QEvent* event)
{
    // The area already has its new size when its resize event arrives.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void DisableMouseActionView::keyPressEvent(QKeyEvent* event)
{
    event->accept();
}
