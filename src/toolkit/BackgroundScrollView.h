// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A list's backdrop: the "backgroundImage" slice of the "EditImage" set in nine parts over
// the bounds.
class BackgroundScrollView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};
