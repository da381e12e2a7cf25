// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/PlayerAccessibility.h"

#include "player/CustomSliderBar.h"
#include "player/MyTimeRevealedView.h"
#include "toolkit/AccessibleSlider.h"
#include "toolkit/TQTimeView.h"
#include "toolkit/ToolkitAccessibility.h"

namespace {

// Builds the accessible interfaces of two self-drawn player controls. The installed factory picks
// a builder by class name, and each builder hands over functions that read the widget when called,
// so the values are current without being pushed. Both controls give their times as text at 25
// frames per second.
constexpr double kFrameRate = 25;

QAccessibleInterface* positionSlider(CustomSliderBar* bar)
{
    AccessibleSlider::Range range;
    range.value = [bar] { return double(bar->pos()); };
    range.maximum = [bar] { return double(bar->length()); };
    // The fraction of a millisecond is cut off: 40.9 becomes 40.
    range.moveTo = [bar](double time) { bar->clickAtTime(qint64(time)); };
    range.text = [](double time) { return TQTimeView::timeText(qint64(time), kFrameRate); };
    return new AccessibleSlider(bar, std::move(range));
}

QAccessibleInterface* timeLength(MyTimeRevealedView* view)
{
    AccessibleControl::Parts parts;
    parts.value = [view] { return TQTimeView::timeText(view->timeLength(), kFrameRate); };
    // Copies the function just set, so it has to follow that assignment; the description and the
    // value read the same.
    parts.description = parts.value;
    return new AccessibleControl(view, QAccessible::StaticText, std::move(parts));
}

QAccessibleInterface* playerControl(const QString& className, QObject* object)
{
    // The name alone decides the unchecked cast, so each name must stay paired with its own class.
    if (className == QLatin1String("CustomSliderBar"))
        return positionSlider(static_cast<CustomSliderBar*>(object));
    if (className == QLatin1String("MyTimeRevealedView"))
        return timeLength(static_cast<MyTimeRevealedView*>(object));
    return nullptr;
}

}  // namespace

void installPlayerAccessibility()
{
    installAccessibilityFactory(playerControl);
}
