// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/BoolEffectParamView.h"

#include "editors/VECustomButton.h"
#include "model/clips/EffectClip.h"

#include <QLabel>

// Shows a switch parameter as a check box and turns its number into a state and back. Only a click
// emits changed(); flushViewInterface() sets the box without it, so loading a value does not come
// back as an edit.
BoolEffectParamView::BoolEffectParamView(const QRect& frame, QWidget* parent) : EffectParamView(frame, parent)
{
    infoLabel()->setGeometry(fromBottom(0, 4, 100, height() - 8));
    _editCheckBox = new VECustomButton(this);
    placeControls();
    connect(_editCheckBox, &QAbstractButton::clicked, this, [this] { emit changed(this); });
}

void BoolEffectParamView::resizeEvent(QResizeEvent*)
{
    placeControls();
}

void BoolEffectParamView::placeControls()
{
    // Follows the view's current size, so resizeEvent() has to run it again.
    _editCheckBox->setGeometry(fromBottom(102, 7, width() - 102, height() - 11));
}

void BoolEffectParamView::initParameValue(const EffectParamInfo& info)
{
    infoLabel()->setText(info.name + QStringLiteral(":"));
    changeFrameSizeByStr(infoLabel(), true, 1.5);
    flushViewInterface(info.value);
}

void BoolEffectParamView::flushViewInterface(double value)
{
    // The fraction is cut off before the test: 0.5 is off, 1.0 and -1.0 are on.
    _editCheckBox->setChecked(static_cast<int>(value) != 0);
}

double BoolEffectParamView::value() const
{
    return _editCheckBox->isChecked() ? 1.0 : 0.0;
}
