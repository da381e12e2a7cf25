// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/ScreenFitFilter.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

bool isFramed(const QWidget& window)
{
    return !(window.windowFlags() & Qt::FramelessWindowHint);
}

// Windows a user moves and sizes: not pop-ups, tool tips or splash screens.
bool isKeptOnScreen(const QWidget& widget)
{
    if (!widget.isWindow())
        return false;
    switch (widget.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool: break;
    default: return false;
    }
    // A dialog without a position of its own is centred by Qt, inside its screen.
    return !(qobject_cast<const QDialog*>(&widget) && !widget.testAttribute(Qt::WA_Moved));
}

}  // namespace

namespace {

QPointer<ScreenFitFilter>& installed()
{
    static QPointer<ScreenFitFilter> filter;
    return filter;
}

}  // namespace

void ScreenFitFilter::install()
{
    if (installed() || !qApp)
        return;
    installed() = new ScreenFitFilter(qApp);
    qApp->installEventFilter(installed());
}

void ScreenFitFilter::remove()
{
    delete installed().data();
}

QRect ScreenFitFilter::fitted(const QRect& frame, const QRect& area, const QSize& minimum)
{
    QRect result(frame.topLeft(), frame.size().boundedTo(area.size()).expandedTo(minimum));
    if (result.right() > area.right())
        result.moveRight(area.right());
    if (result.bottom() > area.bottom())
        result.moveBottom(area.bottom());
    if (result.left() < area.left())
        result.moveLeft(area.left());
    if (result.top() < area.top())
        result.moveTop(area.top());
    return result;
}

QMargins ScreenFitFilter::frameMarginsOf(const QWidget& window)
{
    if (!isFramed(window))
        return {};
    if (const QWindow* handle = window.windowHandle(); handle && !handle->frameMargins().isNull())
        return handle->frameMargins();
    for (const QWindow* other : QGuiApplication::topLevelWindows()) {
        if (other->isVisible() && !other->frameMargins().isNull())
            return other->frameMargins();
    }
    return {0, kAssumedTitleBarHeight, 0, 0};
}

void ScreenFitFilter::fit(QWidget& window)
{
    const QMargins margins = frameMarginsOf(window);
    QRect frame = window.geometry().marginsAdded(margins);
    // A window without a position of its own opens centred on its parent's window, as a window
    // manager puts it (without one it would open in the screen's corner), or on its screen.
    const bool placed = window.testAttribute(Qt::WA_Moved);
    const QWidget* parent = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    const bool onParent = !placed && parent && parent->isVisible();
    const QRect parentFrame = onParent ? parent->frameGeometry() : QRect();
    const QScreen* screen =
        placed || onParent ? QGuiApplication::screenAt((onParent ? parentFrame : frame).center()) : nullptr;
    if (!screen)
        screen = window.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    if (!placed)
        frame.moveCenter(onParent ? parentFrame.center() : area.center());
    const QRect target = fitted(frame, area, window.minimumSize().grownBy(margins));
    const QRect client = target.marginsRemoved(margins);
    if (!placed || target.topLeft() != frame.topLeft())
        window.setGeometry(client);
    else if (client.size() != window.size())
        window.resize(client.size());
}

bool ScreenFitFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (isKeptOnScreen(*widget))
            fit(*widget);
    }
    return QObject::eventFilter(watched, event);
}
