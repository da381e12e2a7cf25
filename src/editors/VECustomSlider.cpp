/*
 * Maps the integer positions of a QSlider onto a range of doubles. The exact value lives in _value
 * and the handle is only its rounded image, so _setting marks the class's own moves and
 * positionChanged then neither overwrites the value nor emits.
 */
#include "editors/VECustomSlider.h"

#include <algorithm>
#include <cmath>

VECustomSlider::VECustomSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setFocusPolicy(Qt::NoFocus);
    setTracking(true);
    connect(this, &QSlider::valueChanged, this, &VECustomSlider::positionChanged);
}

int VECustomSlider::steps() const
{
    if (_maximum <= _minimum)
        return 0;
    // A whole-number range of 0.4 rounds to 0 steps, so it is raised to 1.
    return _wholeNumbers ? std::max(1, static_cast<int>(std::lround(_maximum - _minimum))) : kFineSteps;
}

void VECustomSlider::setDoubleRange(double minimum, double maximum, bool wholeNumbers)
{
    _minimum = minimum;
    _maximum = std::max(minimum, maximum);
    _wholeNumbers = wholeNumbers;
    _setting = true;
    setRange(0, steps());
    setPageStep(std::max(1, steps() / 10));
    _setting = false;
    setDoubleValue(_value);
}

void VECustomSlider::setDoubleValue(double value)
{
    _value = std::clamp(value, _minimum, _maximum);
    const int count = steps();
    _setting = true;
    // With fine steps, 0.5 in 0 to 2 lands on 25000. An empty range has no steps and must skip the
    // division.
    setValue(count ? static_cast<int>(std::lround((_value - _minimum) / (_maximum - _minimum) * count)) : 0);
    _setting = false;
}

void VECustomSlider::positionChanged(int position)
{
    if (_setting)
        return;
    const int count = steps();
    if (position <= 0)
        _value = _minimum;
    else if (position >= count)
        _value = _maximum;
    else
        _value = _minimum + position * (_maximum - _minimum) / count;
    if (_wholeNumbers)
        _value = std::round(_value);
    emit doubleValueChanged(_value);
}
