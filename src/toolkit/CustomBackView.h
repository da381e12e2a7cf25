// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A panel background: an opaque grey gradient from white at the top through grey 0.75 (at
// 59 % of the height) to grey 0.5 at the bottom.
class CustomBackView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};
