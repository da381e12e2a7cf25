#pragma once

#include "editors/EffectParamView.h"

class VECustomSlider;

// A row for a whole-number parameter: a slider stepping by one and its value as "%d".
class IntEffectParamView : public EffectParamView {
    Q_OBJECT

public:
    IntEffectParamView(const QRect& frame, QWidget* parent);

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
