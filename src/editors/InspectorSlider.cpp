// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/InspectorSlider.h"

#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

// Keeps the exact value in _value beside QSlider's whole-number position. Code changes go through
// setDoubleValue with signals blocked, so the connected handler runs for the user's moves and
// derives _value from the position.
InspectorSlider::InspectorSlider(Bounds bounds, int stepsPerUnit, QWidget* parent)
    : TQCustomSliderCell(parent), _minimum(bounds.minimum), _maximum(bounds.maximum), _value(bounds.minimum),
      _stepsPerUnit(std::max(1, stepsPerUnit))
{
    setRange(bounds.minimum, bounds.maximum);
    connect(this, &QSlider::valueChanged, this, [this](int position) {
        _value = std::clamp(double(position) / _stepsPerUnit, _minimum, _maximum);
        emit valueChangedByUser();
    });
}

void InspectorSlider::setRange(double minimum, double maximum)
{
    _minimum = minimum;
    _maximum = std::max(minimum, maximum);
    {
        const QSignalBlocker quiet(this);
        // Rounded inwards so that no knob position lies outside the range: 0.25 to 2.55 at 10
        // steps gives 3 to 25.
        QSlider::setRange(int(std::ceil(_minimum * _stepsPerUnit)), int(std::floor(_maximum * _stepsPerUnit)));
    }
    setDoubleValue(_value);
}

void InspectorSlider::setDoubleValue(double value)
{
    _value = std::clamp(value, _minimum, _maximum);
    placeKnob();
}

void InspectorSlider::placeKnob()
{
    const QSignalBlocker quiet(this);
    setValue(int(std::lround(_value * _stepsPerUnit)));
}
