// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/ToolkitAccessibility.h"

#include "toolkit/AccessibleSlider.h"
#include "toolkit/PlaySliderBar.h"
#include "toolkit/TQTimeView.h"

#include <set>

namespace {

QAccessibleInterface* timeView(TQTimeView* view)
{
    AccessibleControl::Parts parts;
    parts.value = [view] { return view->timeText(); };
    // Assistive tools show the value texts of sliders only: the time is the description too.
    parts.description = parts.value;
    return new AccessibleControl(view, QAccessible::StaticText, std::move(parts));
}

QAccessibleInterface* playSlider(PlaySliderBar* bar)
{
    AccessibleSlider::Range range;
    range.value = [bar] { return double(bar->value()); };
    range.maximum = [bar] { return double(bar->maxValue()); };
    range.moveTo = [bar](double value) { bar->performDragedToValue(float(value)); };
    return new AccessibleSlider(bar, std::move(range));
}

QAccessibleInterface* toolkitControl(const QString& className, QObject* object)
{
    if (className == QLatin1String("TQTimeView"))
        return timeView(static_cast<TQTimeView*>(object));
    if (className == QLatin1String("PlaySliderBar"))
        return playSlider(static_cast<PlaySliderBar*>(object));
    return nullptr;
}

}  // namespace

void installToolkitAccessibility()
{
    installAccessibilityFactory(toolkitControl);
}

void installAccessibilityFactory(QAccessible::InterfaceFactory factory)
{
    static std::set<QAccessible::InterfaceFactory> installed;
    if (installed.insert(factory).second)
        QAccessible::installFactory(factory);
}
