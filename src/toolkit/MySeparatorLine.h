// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A separator: the "meidaEdit_separateLine" slice of the "EditImage" set stretched across
// the view's width at its own height, centred vertically (the space below it rounded down).
class MySeparatorLine : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};
