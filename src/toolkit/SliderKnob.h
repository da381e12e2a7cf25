// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QWidget>

// The knob of a PlaySliderBar: its picture scaled into its bounds, or, without one, a green
// oval. Clicks go through it to the bar.
class SliderKnob : public QWidget {
    Q_OBJECT
public:
    explicit SliderKnob(QWidget* parent = nullptr);

    void setImage(const QPixmap& image);
    QPixmap image() const { return _image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap _image;
};
