// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QSlider>

// A small horizontal slider drawn from pictures: its track three parts across from
// "slider-track-image" of "mainform" (the caps kept, the middle column stretched), its tick
// marks as white rectangles below the track, and its knob, centred on its place, from
// "slider-knob-focus" while dragged and "slider-knob-normal" otherwise. It keeps QSlider's
// keys and values; a press on the track moves the knob there, a drag moves it along. Its
// size is always the small one, and its tick marks always lie below the track. Disabled, it
// is drawn at half opacity.
class TQCustomSliderCell : public QSlider {
    Q_OBJECT
public:
    explicit TQCustomSliderCell(QWidget* parent = nullptr);

    void setSliderTrackImage(const QPixmap& image);
    QPixmap sliderTrackImage() const { return _sliderTrackImage; }
    void setKnobFocusImage(const QPixmap& image);
    QPixmap knobFocusImage() const { return _knobFocusImage; }
    void setKnobNormalImage(const QPixmap& image);
    QPixmap knobNormalImage() const { return _knobNormalImage; }

    // Tick marks spread evenly from the minimum to the maximum (0: none).
    void setNumberOfTickMarks(int count);
    int numberOfTickMarks() const { return _numberOfTickMarks; }
    // The tick marks' place and the control's size are fixed: these do nothing.
    void setTickMarkPosition(QSlider::TickPosition) {}
    void setControlSize(int) {}
    // Always 1: small.
    int controlSize() const { return 1; }
    bool isPressed() const { return _isPressed; }

    // The rectangle the track is drawn in: the bounds, less the tick marks' room below.
    QRectF barRect() const;
    // The knob's rectangle at the present value: as large as the normal knob picture, 2 points
    // taller and 2 points lower when there are tick marks.
    QRectF knobRect() const;
    QRectF rectOfTickMarkAtIndex(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    using QSlider::setTickPosition;  // fixed below the track

    void initDefaultParam();
    void drawBarInside(QPainter& painter, const QRectF& rect) const;
    void drawKnob(QPainter& painter, const QRectF& knob) const;
    QSizeF knobSize() const;
    // The value whose knob centre lies at `x`.
    int valueAt(qreal x) const;

    QPixmap _sliderTrackImage, _knobFocusImage, _knobNormalImage;
    bool _isPressed = false;
    int _numberOfTickMarks = 0;
    qreal _grabOffset = 0;  // pointer x less the knob centre, while dragging
};
