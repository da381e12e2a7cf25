// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/LocalizablePopupButton.h"

#include "platform/Bundle.h"

// Stores each item as translated text with its English title as user data, so selecting by title
// works the same in every language.
LocalizablePopupButton::LocalizablePopupButton(QWidget* parent) : QComboBox(parent) {}

LocalizablePopupButton::LocalizablePopupButton(const QStringList& titles, QWidget* parent) : QComboBox(parent)
{
    addItemsWithTitles(titles);
}

void LocalizablePopupButton::setTitle(const QString& title)
{
    // findData gives the first match, so of two items with the same English title the earlier is
    // selected, and -1 when there is none.
    const int index = findData(title);
    if (index >= 0)
        setCurrentIndex(index);
}

void LocalizablePopupButton::addItemWithTitle(const QString& title)
{
    addItem(platform::LocalizedString(title), title);
}

void LocalizablePopupButton::insertItemWithTitle(const QString& title, int index)
{
    insertItem(index, platform::LocalizedString(title), title);
}

void LocalizablePopupButton::addItemsWithTitles(const QStringList& titles)
{
    for (const QString& title : titles)
        addItemWithTitle(title);
}
