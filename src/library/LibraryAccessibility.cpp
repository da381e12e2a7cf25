#include "library/LibraryAccessibility.h"

#include "library/AccessibleResourceGrid.h"
#include "library/VEResourceBrowserView.h"
#include "toolkit/ToolkitAccessibility.h"

namespace {

QAccessibleInterface* libraryView(const QString& className, QObject* object)
{
    if (className == QLatin1String("VEResourceBrowserView"))
        return new AccessibleResourceGrid(static_cast<VEResourceBrowserView*>(object));
    return nullptr;
}

}  // namespace

void installLibraryAccessibility()
{
    installAccessibilityFactory(libraryView);
}
