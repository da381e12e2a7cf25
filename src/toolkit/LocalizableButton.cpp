// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/LocalizableButton.h"

#include "platform/Bundle.h"

#include <QtDebug>

// Passes plain texts through the strings table and styled ones unchanged to ImageButton, then
// widens the button if the title needs it.
LocalizableButton::LocalizableButton(QWidget* parent) : ImageButton(parent) {}

LocalizableButton::LocalizableButton(const QString& title, QWidget* parent) : ImageButton(parent)
{
    // The base setter is named because this class's own would also adjust the size.
    ImageButton::setTitle(platform::LocalizedString(title));
}

void LocalizableButton::setTitle(const QString& title)
{
    ImageButton::setTitle(platform::LocalizedString(title));
    autoAdjustSizeToFitTitle();
}

void LocalizableButton::setAlternateTitle(const QString& title)
{
    ImageButton::setAlternateTitle(platform::LocalizedString(title));
    autoAdjustSizeToFitTitle();
}

void LocalizableButton::setToolTip(const QString& toolTip)
{
    ImageButton::setToolTip(platform::LocalizedString(toolTip));
}

void LocalizableButton::setAttributedTitle(const QString& title, const QColor& colour, const QFont& font)
{
    // Going through this class's setTitle would translate the text.
    ImageButton::setTitle(title);
    setTitleStyle(colour, font);
    autoAdjustSizeToFitTitle();
}

void LocalizableButton::setAttributedAlternateTitle(const QString& title, const QColor& colour, const QFont& font)
{
    ImageButton::setAlternateTitle(title);
    setAlternateTitleStyle(colour, font);
    autoAdjustSizeToFitTitle();
}

void LocalizableButton::autoAdjustSizeToFitTitle()
{
    const QSize fitted = sizeHint();
    // Width alone decides: a button 80 wide whose title needs 95 becomes 95 wide, while one 100
    // wide is left alone.
    if (fitted.width() <= width())
        return;
    resize(fitted);
    // The new minimum keeps a layout from squeezing the title again.
    setMinimumWidth(fitted.width());
    qInfo().noquote()
        << QStringLiteral("------One Button controller change frame, button title is:%1----------").arg(title());
}
