// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportTextButton.h"

#include "toolkit/MyCustomButton.h"

// Gives a new button its normal and alternate pictures from the same slice set, then its title;
// Qt::TabFocus lets Tab reach it while a click leaves the focus where it was.
MyCustomButton* makeExportTextButton(const QString& title, QWidget* parent)
{
    auto* button = new MyCustomButton(parent);
    button->setSliceName(QStringLiteral("mediaEdit_returnBtn_normal"), QStringLiteral("EditImage"));
    button->setAlternateImageName(QStringLiteral("mediaEdit_returnBtn_down"), QStringLiteral("EditImage"));
    button->setTitle(title);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}
