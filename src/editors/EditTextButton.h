// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>

class MyCustomButton;
class QWidget;

// The pictures of a text button of the edit windows: those of the reset button or those of
// the return button, in the "EditImage" set.
enum class EditButtonLook { Reset, Return };

// The slice name `look`'s pictures start with; "_normal" and "_down" complete it.
QString editButtonSlice(EditButtonLook look);

// "EditViewTextColor" as an opaque grey; white without the setting.
QColor editTextColour();

// A text button of the media inspector and the transition chooser, 71 by 25: `look`'s
// pictures under the localized `title` in the edit text colour.
MyCustomButton* makeEditTextButton(const QString& title, EditButtonLook look, QWidget* parent);
