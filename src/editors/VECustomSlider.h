#pragma once

#include <QSlider>

// The effect editor's small horizontal slider over a range of doubles. Whole-number sliders
// step by one; the others are divided finely (kFineSteps). The value given is kept exactly,
// and the ends of the track are exactly the minimum and the maximum. Every movement by the
// user reports doubleValueChanged; setting the value reports nothing.
class VECustomSlider : public QSlider {
    Q_OBJECT

public:
    static constexpr int kFineSteps = 100000;

    explicit VECustomSlider(QWidget* parent = nullptr);

    void setDoubleRange(double minimum, double maximum, bool wholeNumbers);
    double minValue() const { return _minimum; }
    double maxValue() const { return _maximum; }
    void setDoubleValue(double value);
    double doubleValue() const { return _value; }

signals:
    void doubleValueChanged(double value);

private:
    void positionChanged(int position);
    int steps() const;

    double _minimum = 0;
    double _maximum = 1;
    double _value = 0;
    bool _wholeNumbers = false;
    bool _setting = false;
};
