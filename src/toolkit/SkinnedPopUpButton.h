// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

// A pop-up button that paints itself from skin slices: the base of the toolkit's skinned
// pop-up buttons. It is highlighted while its menu is open (a press or the keyboard opens
// it) and keeps Qt's keyboard focus, keys and accessible name.
class SkinnedPopUpButton : public QComboBox {
    Q_OBJECT
public:
    explicit SkinnedPopUpButton(QWidget* parent = nullptr);

    bool isHighlighted() const { return _highlighted; }

    void showPopup() override;
    void hidePopup() override;

private:
    bool _highlighted = false;
};
