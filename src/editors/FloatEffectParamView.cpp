#include "editors/FloatEffectParamView.h"

#include "editors/VECustomSlider.h"
#include "model/clips/EffectClip.h"

#include <QLabel>

namespace {

constexpr int kValueWidth = 58;

}  // namespace

FloatEffectParamView::FloatEffectParamView(const QRect& frame, QWidget* parent) : EffectParamView(frame, parent)
{
    _editSlider = new VECustomSlider(this);
    _valLabel = makeLabel(QRect(), Qt::AlignLeft | Qt::AlignVCenter);
    placeControls();
    connect(_editSlider, &VECustomSlider::doubleValueChanged, this, [this](double value) {
        flushWithValue(value);
        emit changed(this);
    });
}

void FloatEffectParamView::resizeEvent(QResizeEvent*)
{
    placeControls();
}

void FloatEffectParamView::placeControls()
{
    _editSlider->setGeometry(fromBottom(104, base(), width() - 112 - kValueWidth, 20));
    _valLabel->setGeometry(fromBottom(width() - kValueWidth, base() + 2, kValueWidth, 20));
}

void FloatEffectParamView::initParameValue(const EffectParamInfo& info)
{
    setName(info.name);
    _editSlider->setDoubleRange(info.minimum, info.maximum, false);
    flushViewInterface(info.value);
}

void FloatEffectParamView::flushViewInterface(double value)
{
    _editSlider->setDoubleValue(value);
    flushWithValue(_editSlider->doubleValue());
}

void FloatEffectParamView::flushWithValue(double value)
{
    _valLabel->setText(QString::asprintf("%lf", value));
}

double FloatEffectParamView::value() const
{
    return _editSlider->doubleValue();
}
