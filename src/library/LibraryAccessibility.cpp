// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibraryAccessibility.h"

#include "library/AccessibleResourceGrid.h"
#include "library/ItemView.h"
#include "library/VEResourceBrowserView.h"
#include "toolkit/AccessibleControl.h"
#include "toolkit/ToolkitAccessibility.h"

#include <QAccessibleActionInterface>

namespace {

// A cell of a click-to-apply list: its list takes the clicks.
QAccessibleInterface* listCell(ItemView* cell)
{
    AccessibleControl::Parts parts;
    parts.name = [cell] { return cell->title(); };
    // Selection follows keyboard focus: the cell that holds the focus is the one reported as
    // selected.
    parts.state = [cell](QAccessible::State& state) {
        state.selectable = true;
        state.selected = cell->isFocus();
    };
    // The press goes to the parent because the cell handles no clicks itself. The cell's geometry
    // is already in the parent's coordinates, so a cell at (10, 20) sized 100 by 40 is clicked at
    // (60, 40). A cell without a parent ignores the press.
    parts.actions.append({QAccessibleActionInterface::pressAction(), [cell] {
                              if (QWidget* list = cell->parentWidget())
                                  AccessibleControl::click(list, QRectF(cell->geometry()).center());
                          }});
    return new AccessibleControl(cell, QAccessible::ListItem, std::move(parts));
}

// The class name is the only check before each static_cast, so a string must name exactly the type
// cast to. Null means that this factory has nothing for the object.
QAccessibleInterface* libraryView(const QString& className, QObject* object)
{
    if (className == QLatin1String("VEResourceBrowserView"))
        return new AccessibleResourceGrid(static_cast<VEResourceBrowserView*>(object));
    if (className == QLatin1String("ItemView"))
        return listCell(static_cast<ItemView*>(object));
    return nullptr;
}

}  // namespace

void installLibraryAccessibility()
{
    installAccessibilityFactory(libraryView);
}
