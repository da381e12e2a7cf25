// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/SliderEffectParamView.h"

#include "editors/InspectorSlider.h"
#include "model/clips/EffectClip.h"

#include <QLabel>

#include <cmath>

namespace {

// Keeps a slider and a value label in step for one effect parameter. Values set by code go to the
// slider first and the label is written from what the slider then holds; a user's drag updates the
// label and then emits changed. The slider is the only store of the value.
constexpr int kNameWidth = 100;
// A fractional row's slider steps by a hundredth, as many places as its label shows.
constexpr int kFractionStepsPerUnit = 100;
constexpr int kFractionDecimals = 2;

}  // namespace

SliderEffectParamView::SliderEffectParamView(const QRect& frame, QWidget* parent, Format format)
    : EffectParamView(frame, parent), _format(format)
{
    infoLabel()->setGeometry(fromBottom(0, base() + 2, kNameWidth, _format.labelHeight));
    _editSlider = new InspectorSlider({0, 1}, _format.wholeNumbers ? 1 : kFractionStepsPerUnit, this);
    _editSlider->setFocusPolicy(Qt::NoFocus);
    _valLabel = makeLabel(QRect(), Qt::AlignLeft | Qt::AlignVCenter);
    placeControls();
    connect(_editSlider, &InspectorSlider::valueChangedByUser, this, [this] {
        flushWithValue(_editSlider->doubleValue());
        emit changed(this);
    });
}

void SliderEffectParamView::resizeEvent(QResizeEvent*)
{
    placeControls();
}

void SliderEffectParamView::placeControls()
{
    const int valueWidth = _format.valueWidth;
    // The slider ends 8 points before the value label: with a width of 300 and a valueWidth of 40
    // it spans 104 to 252 and the label starts at 260.
    _editSlider->setGeometry(fromBottom(104, base(), width() - 112 - valueWidth, 20));
    _valLabel->setGeometry(fromBottom(width() - valueWidth, base() + 2, valueWidth, _format.labelHeight));
}

double SliderEffectParamView::kept(double value) const
{
    // Cuts towards zero, so 2.9 becomes 2 and -2.9 becomes -2.
    return _format.wholeNumbers ? std::trunc(value) : value;
}

void SliderEffectParamView::initParameValue(const EffectParamInfo& info)
{
    setName(info.name);
    // The range goes in before the value, because the slider was built with 0 to 1.
    _editSlider->setRange(info.minimum, info.maximum);
    flushViewInterface(info.value);
}

void SliderEffectParamView::flushViewInterface(double value)
{
    _editSlider->setDoubleValue(kept(value));
    // Reads the slider back, so the label shows what the slider holds even if that differs from
    // `value`.
    flushWithValue(_editSlider->doubleValue());
}

void SliderEffectParamView::flushWithValue(double value)
{
    _valLabel->setText(_format.wholeNumbers ? QString::number(static_cast<int>(kept(value)))
                                            : QString::number(value, 'f', kFractionDecimals));
}

double SliderEffectParamView::value() const
{
    return _editSlider->doubleValue();
}
