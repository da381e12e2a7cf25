// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/IntEffectParamView.h"

// Only supplies the whole-number row's options; SliderEffectParamView does the rest.
IntEffectParamView::IntEffectParamView(const QRect& frame, QWidget* parent)
    : SliderEffectParamView(frame, parent, {true, 46, 16})
{
}
