// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/core/NotificationPayloads.h"

#include <QPixmap>
#include <QWidget>

class PlaySliderBarDelegate;
class SliderKnob;

// A horizontal position slider drawn from pictures: a background, a track with 5-point caps
// between the left and right distances, a played section from the left up to the value, and
// a knob (a green oval without a picture) that the user drags or that jumps to a press on the
// track. Distances are measured from the bar's edges, heights from its bottom. User changes
// are posted as notice::PlaySliderBarDidChangeValue (object: the bar) through
// the default notification queue, coalesced by name, and told to the delegate, which also
// hears when a drag starts and stops. A bar narrower than its two distances has no track: a
// press there changes nothing and the knob sits at the left distance.
class PlaySliderBar : public QWidget {
    Q_OBJECT
public:
    // A bar with the geometry `frame`; the track's height and distances get their defaults
    // for that height.
    explicit PlaySliderBar(const QRect& frame, QWidget* parent = nullptr);

    // Clamped to [0, maxValue]; not a number counts as 0.
    void setValue(float value);
    float value() const { return _value; }
    // A maximum of 0 or less (or not a number) is ignored.
    void setMaxValue(float maxValue);
    float maxValue() const { return _maxValue; }

    void setKnobSize(const QSizeF& size);
    QSizeF knobSize() const;
    void setKnobImage(const QPixmap& image);
    QPixmap knobImage() const;
    SliderKnob* knob() const { return _knob; }

    void setBackgroundImage(const QPixmap& image);
    QPixmap backgroundImage() const { return _backgroundImage; }
    void setSliderImage(const QPixmap& image);
    QPixmap sliderImage() const { return _sliderImage; }
    void setPlayedSectionImage(const QPixmap& image);
    QPixmap playedSectionImage() const { return _playedSectionImage; }

    void setSliderLeftDistance(float distance);
    float sliderLeftDistance() const { return _sliderLeftDistance; }
    void setSliderRightDistance(float distance);
    float sliderRightDistance() const { return _sliderRightDistance; }
    void setSliderBottomDistance(float distance);
    float sliderBottomDistance() const { return _sliderBottomDistance; }
    void setSliderHeight(float height);
    float sliderHeight() const { return _sliderHeight; }
    void setKnobBottomDistance(float distance);
    float knobBottomDistance() const { return _knobBottomDistance; }

    void setDelegate(PlaySliderBarDelegate* delegate) { _delegate = delegate; }
    PlaySliderBarDelegate* delegate() const { return _delegate; }

    // The track's length: the width less both distances (0 or less: no track).
    float trackLength() const;
    // Whether a press or drag may move the value to the pointer's `x`; yes by default.
    virtual bool shouldSeekTo(float x);
    // Sets the value and tells the delegate at once, as a drag would.
    void performDragedToValue(float value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void placeKnob();
    void seekTo(float x);
    void postValueChange();
    // The observer of the bar's own notification: tells the delegate.
    void playSliderBarDidChangeValue(const PlaySliderValue& change);
    // A rectangle `height` high whose bottom is `bottom` above the bar's bottom.
    QRectF fromBottom(qreal x, qreal bottom, qreal width, qreal height) const;

    SliderKnob* _knob;
    QPixmap _backgroundImage, _sliderImage, _playedSectionImage;
    float _value = 0;
    float _maxValue = 100;
    float _sliderRightDistance = 24;
    float _sliderLeftDistance = 24;
    float _sliderBottomDistance;
    float _sliderHeight = 10;
    float _knobBottomDistance;
    PlaySliderBarDelegate* _delegate = nullptr;
    bool _dragging = false;
};
