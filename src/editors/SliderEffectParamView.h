// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/EffectParamView.h"

class InspectorSlider;

// A row whose control is the inspectors' skinned slider with its value shown beside it at the
// parameter's precision: whole-number rows step by one and show whole numbers, fractional
// rows step by a hundredth and show two decimals.
class SliderEffectParamView : public EffectParamView {
    Q_OBJECT

public:
    void initParameValue(const EffectParamInfo& info) override;
    void flushViewInterface(double value) override;
    double value() const override;
    // Shows `value` in the value label only.
    void flushWithValue(double value);

    InspectorSlider* slider() const { return _editSlider; }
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
    InspectorSlider* _editSlider = nullptr;
    QLabel* _valLabel = nullptr;
};
