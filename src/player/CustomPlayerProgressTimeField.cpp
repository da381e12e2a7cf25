// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/CustomPlayerProgressTimeField.h"

#include "toolkit/ToolkitDrawing.h"

// Styles a label through its font and palette; only the text role is replaced, so other colours
// stay inherited.
CustomPlayerProgressTimeField::CustomPlayerProgressTimeField(QWidget* parent) : QLabel(parent)
{
    setFont(toolkitFont(QStringLiteral("Lucida Grande"), 11));
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
}
