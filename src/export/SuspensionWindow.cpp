// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/SuspensionWindow.h"

#include <QEvent>
#include <QVBoxLayout>

// Puts an existing view into a frameless tool window of fixed size and signals when that window
// becomes active. The constructor is private, so create is the way in; adding the view to the
// layout makes it a child of the window, which then deletes it.
SuspensionWindow* SuspensionWindow::create(QWidget* view, const QRect& rect, QWidget* owner, const QString& name)
{
    return view ? new SuspensionWindow(view, rect, owner, name) : nullptr;
}

SuspensionWindow::SuspensionWindow(QWidget* view, const QRect& rect, QWidget* owner, const QString& name)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    setWindowTitle(name);
    setProperty("excludedFromWindowsMenu", true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0x1F, 0x22, 0x27));  // the list panel
    setPalette(colours);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    view->show();  // it may have waited hidden in its page
    setGeometry(rect);
    setFixedSize(rect.size());
}

bool SuspensionWindow::event(QEvent* event)
{
    // The signal goes out before the base class handles the activation, and the event is still
    // passed on.
    if (event->type() == QEvent::WindowActivate)
        emit windowDidBecomeKey();
    return QWidget::event(event);
}
