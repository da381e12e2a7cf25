// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/FloatEffectParamView.h"

// Only supplies the fractional row's options; SliderEffectParamView does the rest.
FloatEffectParamView::FloatEffectParamView(const QRect& frame, QWidget* parent)
    : SliderEffectParamView(frame, parent, {false, 58, 20})
{
}
