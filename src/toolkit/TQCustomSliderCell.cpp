// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/TQCustomSliderCell.h"

#include "model/skins/SlicesManager.h"
#include "toolkit/ToolkitDrawing.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <cmath>

namespace {

// Lays out, paints and drives a horizontal slider with geometry of its own. The bar and knob
// rectangles are worked out anew from the widget's size, the normal knob picture and the current
// value, and both painting and the mouse start from them. A press records where the knob was
// grabbed, and moves turn the pointer's x back into a position for QSlider, which keeps the value
// and emits the signals.
constexpr qreal kTickRoom = 6;  // below the track, for the tick marks
constexpr qreal kTickHeight = 4;
constexpr qreal kSmallHeight = 17;  // the small slider's height without tick marks

}  // namespace

TQCustomSliderCell::TQCustomSliderCell(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    initDefaultParam();
}

void TQCustomSliderCell::initDefaultParam()
{
    SlicesManager& slices = SlicesManager::defaultManager();
    const QString set = QStringLiteral("mainform");
    _sliderTrackImage = slices.sliceNamed(QStringLiteral("slider-track-image"), set);
    _knobFocusImage = slices.sliceNamed(QStringLiteral("slider-knob-focus"), set);
    _knobNormalImage = slices.sliceNamed(QStringLiteral("slider-knob-normal"), set);
    _isPressed = false;
    QSlider::setTickPosition(QSlider::TicksBelow);
    setFocusPolicy(Qt::StrongFocus);
}

void TQCustomSliderCell::setSliderTrackImage(const QPixmap& image)
{
    _sliderTrackImage = image;
    update();
}

void TQCustomSliderCell::setKnobFocusImage(const QPixmap& image)
{
    _knobFocusImage = image;
    update();
}

void TQCustomSliderCell::setKnobNormalImage(const QPixmap& image)
{
    _knobNormalImage = image;
    // The size hints and the knob's travel follow this picture's size; the other two pictures do
    // not affect them.
    updateGeometry();
    update();
}

void TQCustomSliderCell::setNumberOfTickMarks(int count)
{
    _numberOfTickMarks = std::max(0, count);
    updateGeometry();
    update();
}

QSizeF TQCustomSliderCell::knobSize() const
{
    // Without a picture, a nominal 11 by 11 points keeps the layout and the mouse working.
    return _knobNormalImage.isNull() ? QSizeF(11, 11) : _knobNormalImage.deviceIndependentSize();
}

QRectF TQCustomSliderCell::barRect() const
{
    return QRectF(0, 0, width(), height() - (_numberOfTickMarks > 0 ? kTickRoom : 0));
}

QRectF TQCustomSliderCell::knobRect() const
{
    const QRectF bar = barRect();
    const QSizeF knob = knobSize();
    // The knob's left edge travels the bar's width less the knob: a 120 point bar and an 11 point
    // knob leave 109. valueAt() must use the same travel, or the knob would drift from the
    // pointer.
    const int span = std::max(0, int(bar.width() - knob.width()));
    const int offset = QStyle::sliderPositionFromValue(minimum(), maximum(), value(), span, invertedAppearance());
    QRectF rect(bar.x() + offset, bar.y() + std::round((bar.height() - knob.height()) / 2), knob.width(),
                knob.height());
    if (_numberOfTickMarks > 0)
        rect.adjust(0, 2, 0, 4);  // 2 points taller, 2 points lower
    return rect;
}

QRectF TQCustomSliderCell::rectOfTickMarkAtIndex(int index) const
{
    if (_numberOfTickMarks <= 0 || index < 0 || index >= _numberOfTickMarks)
        return {};
    const QRectF bar = barRect();
    const qreal knobWidth = knobSize().width();
    const qreal span = bar.width() - knobWidth;
    // A lone mark sits in the middle, which also avoids a division by zero; of 5 marks, index 1
    // lies a quarter along the knob centre's travel.
    const qreal fraction = _numberOfTickMarks == 1 ? 0.5 : qreal(index) / (_numberOfTickMarks - 1);
    const qreal x = std::floor(bar.x() + knobWidth / 2 + fraction * span);
    return QRectF(x, bar.bottom() + 1, 1, kTickHeight);
}

QSize TQCustomSliderCell::sizeHint() const
{
    // With tick marks an 11 point knob counts as 13, still under 17, so the height is 17 + 6 = 23.
    const qreal knobHeight = knobSize().height() + (_numberOfTickMarks > 0 ? 2 : 0);
    const qreal height = std::max(kSmallHeight, knobHeight) + (_numberOfTickMarks > 0 ? kTickRoom : 0);
    return QSize(120, int(std::ceil(height)));
}

QSize TQCustomSliderCell::minimumSizeHint() const
{
    return QSize(int(knobSize().width()) * 2, sizeHint().height());
}

void TQCustomSliderCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(0.5);
    drawBarInside(painter, barRect());
    drawKnob(painter, knobRect());
    if (hasFocus())
        drawFocusRing(painter, rect());
}

void TQCustomSliderCell::drawBarInside(QPainter& painter, const QRectF& rect) const
{
    if (!_sliderTrackImage.isNull()) {
        const QSizeF track = _sliderTrackImage.deviceIndependentSize();
        const qreal tw = track.width(), th = track.height();
        const qreal knobWidth = knobSize().width();
        const qreal y = rect.y() + std::round((rect.height() - th) / 2);
        const qreal x0 = rect.x() + std::trunc(knobWidth / 4) + 2;
        // One column between the caps is stretched: a 9 point wide picture has caps of 4, and a
        // 120 point bar with an 11 point knob gives a length of 115 and a middle of 107.
        const qreal cap = std::trunc((tw - 1) / 2);
        const qreal length = rect.width() - std::trunc(knobWidth / 2);
        const qreal middle = length - 2 * cap;
        const qreal ratio = _sliderTrackImage.devicePixelRatio();
        // In a bar shorter than both caps the middle width turns negative, and that part is left
        // out.
        auto part = [&](const QRectF& source, const QRectF& target) {
            if (target.width() > 0 && source.width() > 0)
                painter.drawPixmap(target, _sliderTrackImage,
                                   QRectF(source.x() * ratio, 0, source.width() * ratio, th * ratio));
        };
        part(QRectF(0, 0, cap, th), QRectF(x0, y, cap, th));
        part(QRectF(cap, 0, 1, th), QRectF(x0 + cap, y, middle, th));
        part(QRectF(cap + 1, 0, tw - cap - 1, th), QRectF(x0 + cap + middle, y, cap, th));
    }
    for (int i = 0; i < _numberOfTickMarks; ++i)
        painter.fillRect(rectOfTickMarkAtIndex(i), Qt::white);
}

void TQCustomSliderCell::drawKnob(QPainter& painter, const QRectF& knob) const
{
    const QPixmap& picture = _isPressed ? _knobFocusImage : _knobNormalImage;
    if (picture.isNull())
        return;
    // The knob rectangle follows the normal picture, so a focus picture of another size is centred
    // on it, not scaled to it.
    const QSizeF size = picture.deviceIndependentSize();
    const QPointF at(knob.x() + std::round((knob.width() - size.width()) / 2),
                     knob.y() + std::round((knob.height() - size.height()) / 2));
    painter.drawPixmap(QRectF(at, size), picture, QRectF(picture.rect()));
}

int TQCustomSliderCell::valueAt(qreal x) const
{
    const QRectF bar = barRect();
    const qreal knobWidth = knobSize().width();
    const int span = std::max(1, int(bar.width() - knobWidth));
    return QStyle::sliderValueFromPosition(minimum(), maximum(), int(std::lround(x - bar.x() - knobWidth / 2)), span,
                                           invertedAppearance());
}

void TQCustomSliderCell::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || maximum() == minimum()) {
        event->ignore();
        return;
    }
    event->accept();
    _isPressed = true;
    const QRectF knob = knobRect();
    const qreal x = event->position().x();
    // A knob gripped off centre keeps that distance and does not jump: centred at 50 and gripped
    // at 53, it keeps 3. A press on the bare track centres the knob there.
    _grabOffset = knob.contains(event->position()) ? x - knob.center().x() : 0;
    // Must come before the position changes: QAbstractSlider emits sliderMoved only while the
    // slider is down.
    setSliderDown(true);
    setSliderPosition(valueAt(x - _grabOffset));
    update();
}

void TQCustomSliderCell::mouseMoveEvent(QMouseEvent* event)
{
    if (!_isPressed) {
        event->ignore();
        return;
    }
    event->accept();
    setSliderPosition(valueAt(event->position().x() - _grabOffset));
}

void TQCustomSliderCell::mouseReleaseEvent(QMouseEvent* event)
{
    if (!_isPressed) {
        event->ignore();
        return;
    }
    event->accept();
    _isPressed = false;
    // With tracking off, this is when QAbstractSlider turns the dragged position into the value.
    setSliderDown(false);
    update();
}
