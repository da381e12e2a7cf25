// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/TQCustomSliderCell.h"

// The inspector's slider: a skinned slider that holds a real number between its minimum and
// maximum, as the model's values are (a speed factor, a fade in seconds). The knob moves in
// steps of 1 / `stepsPerUnit`; a value set in code is kept exactly (2.6789 stays 2.6789,
// the knob goes to the nearest step). Only the user's changes (mouse, keys, wheel) are
// reported, through valueChangedByUser.
class InspectorSlider : public TQCustomSliderCell {
    Q_OBJECT
public:
    // The smallest and the largest value the slider holds.
    struct Bounds {
        double minimum;
        double maximum;
    };

    InspectorSlider(Bounds bounds, int stepsPerUnit, QWidget* parent = nullptr);

    double minValue() const { return _minimum; }
    double maxValue() const { return _maximum; }
    // A new range; the value is clamped into it.
    void setRange(double minimum, double maximum);
    double doubleValue() const { return _value; }
    // The value, clamped to the range; reports nothing.
    void setDoubleValue(double value);
    // The value truncated toward zero.
    int intValue() const { return int(_value); }

signals:
    void valueChangedByUser();

private:
    void placeKnob();

    double _minimum, _maximum, _value;
    int _stepsPerUnit;
};
