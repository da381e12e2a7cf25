// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/AccessibleControl.h"

#include <QAccessibleValueInterface>

#include <functional>

// The accessible side of a slider that draws itself: role Slider, its name, and its value
// from 0 to a maximum as a number (which assistive tools may set, as a click would) and as
// the text read out.
class AccessibleSlider : public AccessibleControl, public QAccessibleValueInterface {
public:
    struct Range {
        // Unset: the widget's accessible name, else its tool tip.
        std::function<QString()> name;
        std::function<double()> value;
        std::function<double()> maximum;
        // Moves the slider as the user would; unset: the value cannot be set.
        std::function<void(double)> moveTo;
        // The value as read out; unset: the number.
        std::function<QString(double)> text;
    };

    AccessibleSlider(QWidget* widget, Range range);

    void* interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    static Parts sliderParts(const Range& range);

    Range _range;
};
