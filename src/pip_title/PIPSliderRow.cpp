// SPDX-License-Identifier: GPL-3.0-or-later
#include "pip_title/PIPSliderRow.h"

#include "toolkit/TQCustomSliderCell.h"

#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// Keeps a slider and a text field showing one whole number and reports only the user's changes.
// The slider holds the value; the field is a copy of it. A drag or an accepted entry runs through
// the slider's valueChanged, which rewrites the field and emits valueChangedByUser, while setValue
// blocks that signal and writes the field itself.
constexpr int kLabelWidth = 62;
constexpr int kFieldWidth = 36;
constexpr int kGap = 6;

}  // namespace

PIPSliderRow::PIPSliderRow(const QString& title, int minimum, int maximum, QWidget* parent)
    : QWidget(parent), _label(new QLabel(title, this)), _slider(new TQCustomSliderCell(this)),
      _field(new QLineEdit(this))
{
    QFont font = _label->font();
    font.setPixelSize(11);
    _label->setFont(font);
    _slider->setOrientation(Qt::Horizontal);
    _slider->setRange(minimum, maximum);
    _field->setFont(font);
    _field->setAlignment(Qt::AlignCenter);
    _field->setValidator(new QIntValidator(minimum, maximum, _field));
    // Written by hand because valueChanged is connected further down, which also keeps setRange
    // from reporting.
    _field->setText(QString::number(_slider->value()));
    resize(kLabelWidth + 120 + kFieldWidth + 2 * kGap, kHeight);
    // Only the user's changes report: values set in code go through setValue, which is quiet.
    connect(_slider, &QSlider::valueChanged, this, [this](int value) {
        _field->setText(QString::number(value));
        emit valueChangedByUser(value);
    });
    connect(_field, &QLineEdit::editingFinished, this, &PIPSliderRow::typed);
}

int PIPSliderRow::value() const
{
    return _slider->value();
}

void PIPSliderRow::setValue(int value)
{
    const QSignalBlocker quiet(_slider);
    _slider->setValue(value);
    _field->setText(QString::number(_slider->value()));
}

void PIPSliderRow::setControlsEnabled(bool enabled)
{
    _slider->setEnabled(enabled);
    _field->setEnabled(enabled);
}

void PIPSliderRow::setTextColor(const QColor& colour)
{
    QPalette colours = _label->palette();
    colours.setColor(QPalette::WindowText, colour);
    _label->setPalette(colours);
}

// Runs on Enter and on loss of focus. An unchanged number reports nothing, so Enter followed by
// leaving the field reports once; text such as "007" is rewritten as "7".
void PIPSliderRow::typed()
{
    bool number = false;
    const int typedValue = _field->text().toInt(&number);
    if (!number || typedValue == _slider->value()) {
        _field->setText(QString::number(_slider->value()));
        return;
    }
    _slider->setValue(typedValue);  // reports through valueChanged
}

void PIPSliderRow::resizeEvent(QResizeEvent*)
{
    const int h = height();
    _label->setGeometry(0, 0, kLabelWidth, h);
    _field->setGeometry(width() - kFieldWidth, 0, kFieldWidth, h);
    const int sliderLeft = kLabelWidth + kGap;
    // Below 110 pixels of row width (62 + 6 + 6 + 36) the slider gets zero width, not a negative
    // one.
    _slider->setGeometry(sliderLeft, 0, std::max(0, _field->x() - kGap - sliderLeft), h);
}
