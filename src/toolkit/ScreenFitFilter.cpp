// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/ScreenFitFilter.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

bool isFramed(const QWidget& window)
{
    return !(window.windowFlags() & Qt::FramelessWindowHint);
}

// Whether the frame the window system gives `window` is known: some, none of its sides negative
// (a frame measured while the desktop is still building it can be).
bool hasKnownFrame(const QWindow& window)
{
    const QMargins frame = window.frameMargins();
    return !frame.isNull() && frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0;
}

// Windows a user moves and sizes: not pop-ups, tool tips or splash screens, nor windows the
// desktop sizes (maximised, full screen).
bool isUsersWindow(const QWidget& widget)
{
    if (!widget.isWindow() || (widget.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return false;
    switch (widget.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool: return true;
    default: return false;
    }
}

// Whether Qt places `widget` itself as it shows it: a dialog without a position of its own, which
// Qt centres inside its screen.
bool isPlacedByQt(const QWidget& widget)
{
    return qobject_cast<const QDialog*>(&widget) && !widget.testAttribute(Qt::WA_Moved);
}

// Where the menu bars of the shown main windows other than `window` lie on the screen.
QList<QRect> menuBarsBesides(const QWidget& window)
{
    QList<QRect> bars;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        const auto* main = qobject_cast<const QMainWindow*>(other);
        if (!main || main == &window || !main->isVisible())
            continue;
        const int below = ScreenFitFilter::belowMenuBar(*main);
        const QPoint top = main->mapToGlobal(QPoint());
        if (below > top.y())
            bars.append(QRect(top.x(), top.y(), main->width(), below - top.y()));
    }
    return bars;
}

// Keeps the placed window `window` in the available area of its screen, with its frame as the
// desktop has framed it by now, and, framed, below the menu bars of the other main windows it
// would cover (a frameless window is the program's own, placed against what it points at).
void keepInSight(QWidget& window)
{
    const QMargins margins = ScreenFitFilter::frameMarginsOf(window);
    const QSize minimum = window.minimumSize().grownBy(margins);
    const QRect placed = window.geometry().marginsAdded(margins);
    const QScreen* screen = QGuiApplication::screenAt(placed.center());
    if (!screen)
        screen = window.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect frame = ScreenFitFilter::fitted(placed, area, minimum);
    for (const QRect& bar : isFramed(window) ? menuBarsBesides(window) : QList<QRect>())
        frame = ScreenFitFilter::clearOfMenuBar(frame, bar, area, minimum);
    if (frame == placed)
        return;
    const bool placedByQt = isPlacedByQt(window);
    window.setGeometry(frame.marginsRemoved(margins));
    if (placedByQt)
        window.setAttribute(Qt::WA_Moved, false);  // still placed by Qt when it is shown again
}

// Whether the desktop has put its frame around `window` (it frames a window once it shows it).
bool isFramedByNow(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return !isFramed(window) || (handle && hasKnownFrame(*handle));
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
    if (const QWindow* handle = window.windowHandle(); handle && hasKnownFrame(*handle))
        return handle->frameMargins();
    for (const QWindow* other : QGuiApplication::topLevelWindows()) {
        if (other->isVisible() && hasKnownFrame(*other))
            return other->frameMargins();
    }
    return {0, kAssumedTitleBarHeight, 0, 0};
}

int ScreenFitFilter::belowMenuBar(const QWidget& window)
{
    const auto* main = qobject_cast<const QMainWindow*>(&window);
    const QWidget* bar = main ? main->menuWidget() : nullptr;
    return window.mapToGlobal(QPoint(0, bar && bar->isVisible() ? bar->geometry().bottom() + 1 : 0)).y();
}

QRect ScreenFitFilter::clearOfMenuBar(const QRect& frame, const QRect& bar, const QRect& area, const QSize& minimum)
{
    if (!frame.intersects(bar))
        return frame;
    QRect below = area;
    below.setTop(std::max(area.top(), bar.bottom() + 1));
    QRect moved = frame;
    moved.moveTop(below.top());
    return fitted(fitted(moved, below, minimum), area, minimum);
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
    const QEvent::Type type = event->type();
    if (type == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (isUsersWindow(*widget) && !isPlacedByQt(*widget))
            fit(*widget);
    } else if (type == QEvent::Show && watched->isWindowType()) {
        // The window's own show comes after its widget's, once Qt has placed a dialog.
        windowShown(static_cast<QWindow*>(watched));
    } else if (type == QEvent::Expose && !_unframed.isEmpty() && watched->isWindowType()) {
        windowExposed(static_cast<QWindow*>(watched));
    }
    return QObject::eventFilter(watched, event);
}

void ScreenFitFilter::windowShown(const QWindow* handle)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() != handle || !isUsersWindow(*widget))
            continue;
        keepInSight(*widget);
        _unframed.removeAll(widget);
        if (!isFramedByNow(*widget))
            _unframed.append(widget);
    }
}

void ScreenFitFilter::windowExposed(const QWindow* handle)
{
    _unframed.removeAll(nullptr);
    const auto found = std::find_if(_unframed.cbegin(), _unframed.cend(), [handle](const QPointer<QWidget>& widget) {
        return widget->windowHandle() == handle;
    });
    if (found == _unframed.cend() || !isFramedByNow(**found))
        return;
    QWidget* window = *found;
    _unframed.removeAll(window);
    if (isUsersWindow(*window))
        keepInSight(*window);
}
