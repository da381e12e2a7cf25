// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/SliderEffectParamView.h"

// A row for a whole-number parameter: a slider stepping by one and its value as "%d".
class IntEffectParamView : public SliderEffectParamView {
    Q_OBJECT

public:
    IntEffectParamView(const QRect& frame, QWidget* parent);
};
