// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/SuspensionWindow.h"

#include <QEvent>
#include <QVBoxLayout>

SuspensionWindow* SuspensionWindow::create(QWidget* view, const QRect& rect, QWidget* owner)
{
    return view ? new SuspensionWindow(view, rect, owner) : nullptr;
}

SuspensionWindow::SuspensionWindow(QWidget* view, const QRect& rect, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
{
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
    winId();  // made at once, not on first show
}

bool SuspensionWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        emit windowDidBecomeKey();
    return QWidget::event(event);
}
