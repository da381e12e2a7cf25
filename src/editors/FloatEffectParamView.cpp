#include "editors/FloatEffectParamView.h"

FloatEffectParamView::FloatEffectParamView(const QRect& frame, QWidget* parent)
    : SliderEffectParamView(frame, parent, {false, 58, 20})
{
}
