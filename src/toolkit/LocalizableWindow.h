// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Bundle.h"

#include <QString>
#include <QWidget>

// A window (QDialog, QMainWindow or any top-level widget, given as `Window`) whose title is
// given in English and shown in the user's language: the title is its own key in the
// bundle's strings table, so a title the table lacks shows as given.
template <typename Window>
class LocalizableWindow : public Window {
public:
    explicit LocalizableWindow(QWidget* parent = nullptr) : Window(parent) {}
    explicit LocalizableWindow(const QString& title, QWidget* parent = nullptr) : Window(parent) { setTitle(title); }

    // Translates and sets the window title.
    void setTitle(const QString& title) { Window::setWindowTitle(platform::LocalizedString(title)); }
    QString title() const { return Window::windowTitle(); }
};
