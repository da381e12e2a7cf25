// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/LocalizablePopupButton.h"

#include "platform/Bundle.h"

LocalizablePopupButton::LocalizablePopupButton(QWidget* parent) : QComboBox(parent) {}

LocalizablePopupButton::LocalizablePopupButton(const QStringList& titles, QWidget* parent) : QComboBox(parent)
{
    addItemsWithTitles(titles);
}

void LocalizablePopupButton::setTitle(const QString& title)
{
    const int index = findText(platform::LocalizedString(title), Qt::MatchExactly);
    if (index >= 0)
        setCurrentIndex(index);
}

void LocalizablePopupButton::addItemWithTitle(const QString& title)
{
    addItem(platform::LocalizedString(title));
}

void LocalizablePopupButton::insertItemWithTitle(const QString& title, int index)
{
    insertItem(index, platform::LocalizedString(title));
}

void LocalizablePopupButton::addItemsWithTitles(const QStringList& titles)
{
    QStringList translated;
    translated.reserve(titles.size());
    for (const QString& title : titles)
        translated.append(platform::LocalizedString(title));
    addItems(translated);
}
