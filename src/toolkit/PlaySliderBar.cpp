// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/PlaySliderBar.h"

#include "model/core/GlobalKeys.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationQueue.h"
#include "toolkit/PlaySliderBarDelegate.h"
#include "toolkit/SliderKnob.h"
#include "toolkit/ToolkitDrawing.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kCap = 5;  // the track's and the played section's caps
constexpr qreal kKnobSide = 15;
constexpr qreal kPressMargin = 2;  // above and below the knob, a press still counts

// Draws `columns` columns of the image from `fromColumn` on, at its full height, into `target`.
// Columns are counted in points and scaled to device pixels: at a ratio of 2, 5 columns from
// column 5 read pixels 10 to 20. Empty or negative sections draw nothing, so paintEvent need not
// check each one.
void drawColumns(QPainter& painter, const QPixmap& image, qreal fromColumn, qreal columns, const QRectF& target)
{
    if (image.isNull() || columns <= 0 || target.width() <= 0 || target.height() <= 0)
        return;
    const qreal ratio = image.devicePixelRatio();
    painter.drawPixmap(target, image, QRectF(fromColumn * ratio, 0, columns * ratio, image.height()));
}

}  // namespace

// Centres a 10-point track in the given height and sets the 15-point knob 2.5 lower, so that both
// share a middle: a height of 30 puts the track at 10 to 20 and the knob at 7.5 to 22.5. A later
// resize does not work these distances out again.
PlaySliderBar::PlaySliderBar(const QRect& frame, QWidget* parent)
    : QWidget(parent), _knob(new SliderKnob(this)), _sliderBottomDistance(float((frame.height() - 10) / 2.0)),
      _knobBottomDistance(_sliderBottomDistance - 2.5f)
{
    setGeometry(frame);
    _knob->resize(int(kKnobSide), int(kKnobSide));
    // The bar observes its own notification: seekTo posts it, and the delegate is told from here,
    // not by the mouse handlers.
    notice::PlaySliderBarDidChangeValue.observe(
        platform::notificationObject(this),
        [this](const PlaySliderValue& change) { playSliderBarDidChangeValue(change); }, this);
    // Needed here because Qt holds back the resize event of a widget that is not yet shown.
    placeKnob();
}

void PlaySliderBar::setValue(float value)
{
    // Not a number is caught first because std::clamp would let it through. Setting a value here
    // tells neither the delegate nor observers.
    _value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, _maxValue);
    placeKnob();
    update();
}

void PlaySliderBar::setMaxValue(float maxValue)
{
    if (!(maxValue > 0))  // 0, below 0 and not a number
        return;
    // Stays above 0, as placeKnob and paintEvent divide by it. The value is then clamped again: 80
    // under a new maximum of 50 becomes 50, and raising the maximum later does not bring 80 back.
    _maxValue = maxValue;
    setValue(_value);
}

void PlaySliderBar::setKnobSize(const QSizeF& size)
{
    _knob->resize(size.toSize());
    // The knob is placed by its middle, so a new width moves its left edge even though the value
    // stays the same.
    setValue(_value);
}

QSizeF PlaySliderBar::knobSize() const
{
    return _knob->size();
}

void PlaySliderBar::setKnobImage(const QPixmap& image)
{
    _knob->setImage(image);
}

QPixmap PlaySliderBar::knobImage() const
{
    return _knob->image();
}

void PlaySliderBar::setBackgroundImage(const QPixmap& image)
{
    _backgroundImage = image;
    update();
}

void PlaySliderBar::setSliderImage(const QPixmap& image)
{
    _sliderImage = image;
    update();
}

void PlaySliderBar::setPlayedSectionImage(const QPixmap& image)
{
    _playedSectionImage = image;
    update();
}

void PlaySliderBar::setSliderLeftDistance(float distance)
{
    _sliderLeftDistance = distance;
    setValue(_value);
}

void PlaySliderBar::setSliderRightDistance(float distance)
{
    _sliderRightDistance = distance;
    setValue(_value);
}

void PlaySliderBar::setSliderBottomDistance(float distance)
{
    _sliderBottomDistance = distance;
    // Moves the track alone; the knob has a bottom distance of its own, so shifting both takes two
    // calls.
    update();
}

void PlaySliderBar::setSliderHeight(float height)
{
    _sliderHeight = height;
    update();
}

void PlaySliderBar::setKnobBottomDistance(float distance)
{
    _knobBottomDistance = distance;
    placeKnob();
}

float PlaySliderBar::trackLength() const
{
    return float(width()) - _sliderLeftDistance - _sliderRightDistance;
}

bool PlaySliderBar::shouldSeekTo(float)
{
    return true;
}

void PlaySliderBar::placeKnob()
{
    const float track = std::max(0.0f, trackLength());
    // With a width of 248, distances of 24, a maximum of 100 and a value of 25, the track is 200
    // long and the knob's middle falls at 24 + 50 = 74. A knob 15 wide then starts at 66.5,
    // rounded to 67.
    const qreal x = _sliderLeftDistance + track * (_value / _maxValue) - _knob->width() / 2.0;
    const QRectF place = fromBottom(x, _knobBottomDistance, _knob->width(), _knob->height());
    _knob->move(int(std::lround(place.x())), int(std::lround(place.y())));
}

QRectF PlaySliderBar::fromBottom(qreal x, qreal bottom, qreal width, qreal height) const
{
    return fromBottomLeft(QRectF(x, bottom, width, height), this->height());
}

void PlaySliderBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!_backgroundImage.isNull())
        painter.drawPixmap(QRectF(rect()), _backgroundImage, QRectF(_backgroundImage.rect()));
    const qreal left = _sliderLeftDistance, track = trackLength();
    auto band = [&](qreal x, qreal width) { return fromBottom(x, _sliderBottomDistance, width, _sliderHeight); };
    if (!_sliderImage.isNull()) {
        const qreal columns = _sliderImage.deviceIndependentSize().width();
        // The caps lie outside the track, within the left and right distances, so only the middle
        // columns stretch with the bar.
        drawColumns(painter, _sliderImage, 0, kCap, band(left - kCap, kCap));
        drawColumns(painter, _sliderImage, kCap, columns - 2 * kCap, band(left, track));
        drawColumns(painter, _sliderImage, columns - kCap, kCap, band(width() - _sliderRightDistance, kCap));
    }
    if (!_playedSectionImage.isNull() && track > 0) {
        const qreal columns = _playedSectionImage.deviceIndependentSize().width();
        const qreal played = _value / _maxValue * track;
        drawColumns(painter, _playedSectionImage, 0, kCap, band(left - kCap, kCap));
        // Columns are shown one to one until the played length exceeds the picture's middle, and
        // are stretched only then: with 190 middle columns, 50 points use 50 of them and 200
        // points stretch all 190. No right cap is drawn.
        drawColumns(painter, _playedSectionImage, kCap, std::min(played, columns - 2 * kCap), band(left, played));
    }
}

void PlaySliderBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    setValue(_value);
}

void PlaySliderBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled() || trackLength() <= 0) {
        event->ignore();
        return;
    }
    const QPointF at = event->position();
    const QRectF knob = _knob->geometry();
    const bool onKnob = knob.contains(at);
    const bool onTrack = at.x() >= _sliderLeftDistance && at.x() <= _sliderLeftDistance + trackLength()
                         && at.y() >= knob.top() - kPressMargin && at.y() <= knob.bottom() + kPressMargin;
    if (!onKnob && !onTrack) {
        event->ignore();
        return;
    }
    event->accept();
    // A refused press on the track has already been accepted, so it does not go on to the parent,
    // but no drag starts. A press on the knob is not put to shouldSeekTo.
    if (!onKnob && !shouldSeekTo(float(at.x())))
        return;
    _dragging = true;
    // Told before seekTo posts the first value, so the delegate knows of the drag by then.
    if (_delegate)
        _delegate->playSliderBarDidStartDragging(this);
    if (!onKnob)
        seekTo(float(at.x()));
    _knob->raise();
}

void PlaySliderBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!_dragging) {
        event->ignore();
        return;
    }
    // Capped on the right only; left of the track the value comes out negative and setValue makes
    // it 0.
    const float x = float(std::min<qreal>(event->position().x(), width() - _sliderRightDistance));
    if (shouldSeekTo(x))
        seekTo(x);
}

void PlaySliderBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (!_dragging) {
        event->ignore();
        return;
    }
    _dragging = false;
    if (_delegate)
        _delegate->playSliderBarDidStopDragging(this);
}

// The inverse of placeKnob: with a left distance of 24, a track of 200 and a maximum of 100, an x
// of 74 gives 25. It posts even when the clamped value has not changed.
void PlaySliderBar::seekTo(float x)
{
    const float track = trackLength();
    if (track <= 0)
        return;
    setValue(_maxValue * (x - _sliderLeftDistance) / track);
    postValueChange();
}

void PlaySliderBar::postValueChange()
{
    platform::NotificationQueue::defaultQueue().enqueueNotification(
        notice::PlaySliderBarDidChangeValue.notification(platform::notificationObject(this), {_value}),
        platform::NotificationQueue::PostNow, platform::NotificationQueue::CoalescingOnName);
}

void PlaySliderBar::performDragedToValue(float value)
{
    setValue(value);
    // Calls the delegate directly with the clamped value; nothing is posted, so other observers of
    // the notification do not hear of it.
    playSliderBarDidChangeValue({_value});
}

void PlaySliderBar::playSliderBarDidChangeValue(const PlaySliderValue& change)
{
    if (_delegate)
        _delegate->playSliderBar(this, change.value);
}
