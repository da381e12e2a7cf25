// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/DisableMouseActionImageView.h"

#include <QMouseEvent>

// Sorts mouse events before the label's own handlers see them: the accepted ones end here, the
// others go to QLabel. Mouse tracking is on because Qt otherwise delivers moves only while a
// button is held.
DisableMouseActionImageView::DisableMouseActionImageView(QWidget* parent) : QLabel(parent)
{
    setMouseTracking(true);
}

bool DisableMouseActionImageView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return QLabel::event(event);
        event->accept();
        return true;
    case QEvent::MouseMove:
        // A move has no button of its own, so the set of held buttons is tested.
        if (static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton)
            return QLabel::event(event);
        event->accept();
        return true;
    case QEvent::Enter:
    case QEvent::Leave: event->accept(); return true;
    default: return QLabel::event(event);
    }
}
