// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/AccessibleApplication.h"

#include "toolkit/ToolkitAccessibility.h"

#include <QGuiApplication>
#include <QWindow>

namespace {

// Answers accessibility queries for the application object and returns null for any other object,
// leaving those to other factories. The children are worked out again from the window list at each
// call, so count, index and child agree only while no window opens or closes between calls.
QAccessibleInterface* application(const QString&, QObject* object)
{
    return object && object == qApp ? new AccessibleApplication : nullptr;
}

}  // namespace

int AccessibleApplication::childCount() const
{
    return int(shownWindows().size());
}

int AccessibleApplication::indexOfChild(const QAccessibleInterface* child) const
{
    // Compared by object, not by interface pointer; a null or unlisted child gives -1.
    return child ? int(shownWindows().indexOf(child->object())) : -1;
}

QAccessibleInterface* AccessibleApplication::child(int index) const
{
    const QObjectList windows = shownWindows();
    return index >= 0 && index < windows.size() ? QAccessible::queryAccessibleInterface(windows.at(index)) : nullptr;
}

void AccessibleApplication::install()
{
    installAccessibilityFactory(application);
    // Asked after the factory is in place: if nothing was made before, this already makes the
    // right interface. One of another type came from Qt's cache and must be deleted there, or it
    // would go on being returned.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(qApp);
    if (made && !dynamic_cast<AccessibleApplication*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

QObjectList AccessibleApplication::shownWindows()
{
    QObjectList windows;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->type() == Qt::Popup || window->type() == Qt::Desktop || !window->isVisible())
            continue;
        // Windows without an accessible root are left out, as child() would have no object to
        // query.
        if (QAccessibleInterface* root = window->accessibleRoot(); root && root->object())
            windows.append(root->object());
    }
    return windows;
}
