// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/GenEditViewWhiteLableField.h"

#include "toolkit/SettingColors.h"
#include "toolkit/ToolkitDrawing.h"

// Gives a label its font and its text colour from the settings, then sets its text; the palette is
// copied, so only the WindowText role changes.
GenEditViewWhiteLableField::GenEditViewWhiteLableField(const QString& text, QWidget* parent)
    : LocalizableTextField(parent)
{
    setFont(toolkitFont(QStringLiteral("Lucida Grande"), 11));
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, settingRgbColor(QStringLiteral("EditViewTitleColors")));
    setPalette(colours);
    setStringValue(text);
}
