// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/WindowEvents.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWindow>

namespace {

// Turns raw application events into window signals. An event filter on the application sees menus
// being shown and windows being minimised or closed, while two signals of the application supply
// focus and activation changes. Listeners connect to the one object that shared() hands out; the
// filter only watches and lets events go on.
QWidget* topLevelWidgetOf(QObject* watched)
{
    if (!watched->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(watched);
    return widget->isWindow() ? widget : nullptr;
}

}  // namespace

WindowEvents& WindowEvents::shared()
{
    // QPointer clears itself when the application deletes the instance, so a later call makes a
    // new one instead of returning a dangling reference.
    static QPointer<WindowEvents> instance;
    if (!instance)
        instance = new WindowEvents;  // owned by the application
    return *instance;
}

WindowEvents::WindowEvents() : QObject(qApp)
{
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &WindowEvents::focusWindowChanged);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            emit applicationWillResignActive();
    });
}

bool WindowEvents::isMenuBarMenu(const QMenu* menu)
{
    // A menu sits in a menu bar through its menuAction, so the bar is among that action's
    // associated objects.
    const QList<QObject*> owners = menu->menuAction()->associatedObjects();
    return std::any_of(owners.begin(), owners.end(),
                       [](QObject* owner) { return qobject_cast<QMenuBar*>(owner) != nullptr; });
}

void WindowEvents::focusWindowChanged(QWindow* window)
{
    // Null means that none of the application's windows has the focus now, so none became key.
    if (!window)
        return;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* widget : windows) {
        if (widget->windowHandle() == window && widget->windowType() != Qt::Popup)
            emit windowDidBecomeKey(widget);
    }
}

bool WindowEvents::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (auto* menu = qobject_cast<QMenu*>(watched))
            emit menuDidBeginTracking(menu, isMenuBarMenu(menu));
        break;
    case QEvent::WindowStateChange:
        // This event comes after the state has changed, so isMinimized() reads the new state;
        // restoring a window emits nothing.
        if (QWidget* window = topLevelWidgetOf(watched); window && window->isMinimized())
            emit windowWillMiniaturize(window);
        break;
    case QEvent::Close:
        if (QWidget* window = topLevelWidgetOf(watched))
            emit windowWillClose(window);
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
