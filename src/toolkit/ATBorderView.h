// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A speech-bubble panel: a black rounded box (radius 10) over all but the bottom 15 points,
// with a 30-point-wide tip under its middle pointing down to the bottom edge; the rest stays
// transparent. The wheel over it is logged and stops here, so nothing behind it scrolls.
class ATBorderView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};
