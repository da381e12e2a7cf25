#pragma once

#include "editors/EffectParamView.h"

class VECustomSlider;

// A row for a fractional parameter: a finely divided slider and its value as "%lf".
class FloatEffectParamView : public EffectParamView {
    Q_OBJECT

public:
    FloatEffectParamView(const QRect& frame, QWidget* parent);

    void initParameValue(const EffectParamInfo& info) override;
    void flushViewInterface(double value) override;
    double value() const override;
    // Shows `value` in the value label only.
    void flushWithValue(double value);

    VECustomSlider* slider() const { return _editSlider; }
    QLabel* valueLabel() const { return _valLabel; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeControls();

    VECustomSlider* _editSlider = nullptr;
    QLabel* _valLabel = nullptr;
};
