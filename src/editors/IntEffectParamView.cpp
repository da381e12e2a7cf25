#include "editors/IntEffectParamView.h"

#include "editors/VECustomSlider.h"
#include "model/clips/EffectClip.h"

#include <QLabel>

#include <cmath>

namespace {

constexpr int kValueWidth = 46;

}  // namespace

IntEffectParamView::IntEffectParamView(const QRect& frame, QWidget* parent) : EffectParamView(frame, parent)
{
    infoLabel()->setGeometry(fromBottom(0, base() + 2, 100, 16));
    _editSlider = new VECustomSlider(this);
    _valLabel = makeLabel(QRect(), Qt::AlignLeft | Qt::AlignVCenter);
    placeControls();
    connect(_editSlider, &VECustomSlider::doubleValueChanged, this, [this](double value) {
        flushWithValue(value);
        emit changed(this);
    });
}

void IntEffectParamView::resizeEvent(QResizeEvent*)
{
    placeControls();
}

void IntEffectParamView::placeControls()
{
    _editSlider->setGeometry(fromBottom(104, base(), width() - 112 - kValueWidth, 20));
    _valLabel->setGeometry(fromBottom(width() - kValueWidth, base() + 2, kValueWidth, 16));
}

void IntEffectParamView::initParameValue(const EffectParamInfo& info)
{
    setName(info.name);
    _editSlider->setDoubleRange(info.minimum, info.maximum, true);
    flushViewInterface(std::trunc(info.value));
}

void IntEffectParamView::flushViewInterface(double value)
{
    _editSlider->setDoubleValue(std::trunc(value));
    flushWithValue(_editSlider->doubleValue());
}

void IntEffectParamView::flushWithValue(double value)
{
    _valLabel->setText(QString::asprintf("%d", static_cast<int>(std::trunc(value))));
}

double IntEffectParamView::value() const
{
    return _editSlider->doubleValue();
}
