#pragma once

#include "editors/EffectParamView.h"

class VECustomSlider;

// A row whose control is a slider with its value shown beside it; whole-number rows step by
// one and show "%d", fractional rows are finely divided and show "%lf".
class SliderEffectParamView : public EffectParamView {
    Q_OBJECT

public:
    void initParameValue(const EffectParamInfo& info) override;
    void flushViewInterface(double value) override;
    double value() const override;
    // Shows `value` in the value label only.
    void flushWithValue(double value);

    VECustomSlider* slider() const { return _editSlider; }
    QLabel* valueLabel() const { return _valLabel; }

protected:
    struct Format {
        bool wholeNumbers;
        int valueWidth;   // of the value label
        int labelHeight;  // of the name and value labels
    };

    SliderEffectParamView(const QRect& frame, QWidget* parent, Format format);

    void resizeEvent(QResizeEvent* event) override;

private:
    void placeControls();
    // `value` as the row keeps it: cut to a whole number in whole-number rows.
    double kept(double value) const;

    Format _format;
    VECustomSlider* _editSlider = nullptr;
    QLabel* _valLabel = nullptr;
};
