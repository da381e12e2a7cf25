// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/EffectParamView.h"

class VECustomButton;

// A row for a switch parameter: a check box, on for 1 and off for 0.
class BoolEffectParamView : public EffectParamView {
    Q_OBJECT

public:
    BoolEffectParamView(const QRect& frame, QWidget* parent);

    void initParameValue(const EffectParamInfo& info) override;
    void flushViewInterface(double value) override;
    double value() const override;

    VECustomButton* checkBox() const { return _editCheckBox; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeControls();

    VECustomButton* _editCheckBox = nullptr;
};
