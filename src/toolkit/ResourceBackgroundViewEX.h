// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

// A plain backdrop in a colour of its owner's choosing (grey 58/255 until one is given).
class ResourceBackgroundViewEX : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // An invalid colour is ignored; the owner redraws.
    void setDrawColor(const QColor& color);
    QColor drawColor() const { return _color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _color{58, 58, 58};
};
