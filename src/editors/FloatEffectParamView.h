// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/SliderEffectParamView.h"

// A row for a fractional parameter: a finely divided slider and its value as "%lf".
class FloatEffectParamView : public SliderEffectParamView {
    Q_OBJECT

public:
    FloatEffectParamView(const QRect& frame, QWidget* parent);
};
