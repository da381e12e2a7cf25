// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// The white background behind a pop-up menu's rows, with corners rounded by 4 points.
class EditMenuBgView : public QWidget {
    Q_OBJECT
public:
    explicit EditMenuBgView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
