// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/LocalizableTextField.h"

// An editor's label: its English text translated once, in Lucida Grande 11 (the interface
// font where that is not installed), coloured by the setting "EditViewTitleColors" (black
// without it).
class GenEditViewWhiteLableField : public LocalizableTextField {
    Q_OBJECT
public:
    explicit GenEditViewWhiteLableField(const QString& text, QWidget* parent = nullptr);
};
