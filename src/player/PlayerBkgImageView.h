// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// The area around a letter-boxed preview picture, filled with the setting
// "PlayerScrollerCornerColor" (a colour or a pattern), else grey 50/255.
class PlayerBkgImageView : public QWidget {
    Q_OBJECT

public:
    explicit PlayerBkgImageView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
