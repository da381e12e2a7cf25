// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/skins/SkinnableButton.h"

#include "model/skins/SlicesManager.h"

#include <QGuiApplication>

namespace {

// Works on a copy of the application's font, changing the size alone; the application's own font
// is unaffected. `size` must be above 0.
QFont systemFont(qreal size)
{
    QFont font = QGuiApplication::font();
    font.setPointSizeF(size);
    return font;
}

}  // namespace

void setBtnTitleColor(SkinnableButton& button, const QColor& colour)
{
    setBtnTitleColorWithSize(button, colour, 12);
}

// Has an effect only on buttons that override setAlternateTitleStyle, whose default ignores the
// call.
void setBtnAlternateTitleColor(SkinnableButton& button, const QColor& colour)
{
    button.setAlternateTitleStyle(colour, systemFont(12));
}

void setBtnTitleColorWithSize(SkinnableButton& button, const QColor& colour, qreal size)
{
    button.setTitleStyle(colour, systemFont(size));
}

// For the name "play" the slices are "play_normal", "play_alter", "play_hover" and "play_disable".
// All four are looked up even when the button ignores the last two. Calling it again with another
// set hands the button that set's pictures.
void initButtonImage(SkinnableButton& button, const QString& name, const QString& configuration)
{
    SlicesManager& slices = SlicesManager::defaultManager();
    button.setImage(slices.sliceNamed(name + QStringLiteral("_normal"), configuration));
    button.setAlternateImage(slices.sliceNamed(name + QStringLiteral("_alter"), configuration));
    button.setHoverImage(slices.sliceNamed(name + QStringLiteral("_hover"), configuration));
    button.setDisabledImage(slices.sliceNamed(name + QStringLiteral("_disable"), configuration));
}
