// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/AccessibleSlider.h"

#include <QWidget>

#include <algorithm>

// Adds a numeric value interface to the self-drawn control, with both the spoken text and the
// number read from the same range functions. The base class is built first, so the range is copied
// into its parts before being moved into the member.
AccessibleSlider::AccessibleSlider(QWidget* widget, Range range)
    : AccessibleControl(widget, QAccessible::Slider, sliderParts(range)), _range(std::move(range))
{
}

AccessibleControl::Parts AccessibleSlider::sliderParts(const Range& range)
{
    Parts parts;
    parts.name = range.name;
    // Captured by value, because the lambda outlives the reference passed in.
    parts.value = [range] {
        const double value = range.value();
        return range.text ? range.text(value) : QString::number(value);
    };
    return parts;
}

void* AccessibleSlider::interface_cast(QAccessible::InterfaceType type)
{
    // The cast picks the right base subobject, which a plain void pointer to this would miss.
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return AccessibleControl::interface_cast(type);
}

QVariant AccessibleSlider::currentValue() const
{
    return _range.value();
}

void AccessibleSlider::setCurrentValue(const QVariant& value)
{
    // With a maximum of 10, a request for 12 moves to 10. The inner max keeps the upper bound from
    // falling below 0, which std::clamp does not allow.
    if (_range.moveTo && widget()->isEnabled())
        _range.moveTo(std::clamp(value.toDouble(), 0.0, std::max(0.0, _range.maximum())));
}

QVariant AccessibleSlider::maximumValue() const
{
    return std::max(0.0, _range.maximum());
}

QVariant AccessibleSlider::minimumValue() const
{
    return 0.0;
}

QVariant AccessibleSlider::minimumStepSize() const
{
    return 0.0;
}
