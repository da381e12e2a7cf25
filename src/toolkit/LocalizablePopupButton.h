// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QStringList>

// A pop-up button whose item titles and title are given in English and shown in the user's
// language (each text its own key in the bundle's strings table; a missing text shows as
// given). Each item keeps its English title as its data, which setTitle finds it by.
// Everything else is QComboBox's.
class LocalizablePopupButton : public QComboBox {
    Q_OBJECT
public:
    explicit LocalizablePopupButton(QWidget* parent = nullptr);
    // The items translated in order; the first is selected.
    explicit LocalizablePopupButton(const QStringList& titles, QWidget* parent = nullptr);

    // Selects the item added with the English title `title` (nothing changes when none was).
    void setTitle(const QString& title);
    QString title() const { return currentText(); }
    void addItemWithTitle(const QString& title);
    void insertItemWithTitle(const QString& title, int index);
    void addItemsWithTitles(const QStringList& titles);
};
