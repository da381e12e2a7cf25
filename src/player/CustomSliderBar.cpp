// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/CustomSliderBar.h"

#include "player/CustomSliderBarDelegate.h"
#include "player/PlayerSlices.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The widest cap of a three-part picture, in the picture and on the screen.
constexpr double kThreePartCap = 4.0;

}  // namespace

CustomSliderBar::CustomSliderBar(QWidget* parent) : QWidget(parent) {}

// The new length is stored first because setPos() limits against it. Shortening from 10000 to 6000
// with the knob at 8000 moves the position to 6000 and reports that as a position change.
void CustomSliderBar::setLength(qint64 length)
{
    _length = length;
    if (_pos > length)
        setPos(length);
    update();
}

// Only the upper end is limited. While the length is still 0 every positive position becomes 0, so
// an owner has to set the length before the position.
void CustomSliderBar::setPos(qint64 pos)
{
    pos = std::min(pos, _length.load());
    // The exchange stores the position before the delegate is called, so pos() read inside the
    // callback already gives the new value.
    const qint64 old = _pos.exchange(pos);
    if (old != pos && _delegate)
        _delegate->customSliderBarChangePosValueWhenPlay(this, pos);
    update();
}

void CustomSliderBar::setDelegate(CustomSliderBarDelegate* delegate)
{
    _delegate = delegate;
}

void CustomSliderBar::setProgressImage(const QPixmap& image)
{
    _progressImage = image;
    update();
}

void CustomSliderBar::setProgressBackImage(const QPixmap& image)
{
    _progressBackImage = image;
    update();
}

void CustomSliderBar::setProgressPointImage(const QPixmap& image)
{
    _progressPointImage = image;
    update();
}

// --- Geometry -----------------------------------------------------------------------------

qint64 CustomSliderBar::timeFromPointX(double x) const
{
    // Read once, so that the check and the division below use the same length even if another
    // thread changes it in between.
    const qint64 length = _length;
    const double track = width() - 2 * kTrackInset;
    if (length <= 0 || track <= 0)
        return 0;
    // With a width of 228 the track is 200 wide; at a length of 10000, x = 64 gives 50 * 10000 /
    // 200 = 2500, and x = 4, left of the track, gives -500.
    return static_cast<qint64>(std::trunc((x - kTrackInset) * double(length) / track));
}

float CustomSliderBar::pointXFromTime(qint64 time) const
{
    const qint64 length = _length;
    const float track = float(width() - 2 * kTrackInset);
    if (length <= 0 || track <= 0)
        return float(kTrackInset);
    // The inverse of timeFromPointX(): in the same 228 wide slider, time 2500 gives 200 * 2500 /
    // 10000 + 14 = 64.
    return track * float(time) / float(length) + float(kTrackInset);
}

QRectF CustomSliderBar::getSliderBarRect() const
{
    // Dividing by 2.0 keeps half points (a height of 21 puts the track at 7.5), and a widget
    // narrower than both insets gets an empty track instead of a negative width.
    return QRectF(kTrackInset, (height() - kTrackHeight) / 2.0, std::max(0, width() - 2 * kTrackInset), kTrackHeight);
}

// --- Drawing ------------------------------------------------------------------------------

void CustomSliderBar::drawThreePartImage(QPainter& painter, const QPixmap& image, const QRectF& rect)
{
    if (image.isNull())
        return;
    const QSizeF size = image.deviceIndependentSize();
    const double ratio = image.devicePixelRatio();
    const double iw = size.width();
    const double ih = size.height();
    // A picture 10 wide gets caps of 3, one 30 wide gets caps of 4.
    const double cap = iw / 3 < kThreePartCap ? std::trunc(iw / 3) : kThreePartCap;
    const double shown = rect.width() / 2 < kThreePartCap ? std::trunc(rect.width() / 2) : kThreePartCap;
    // Source rectangles are in the pixmap's own pixels while the sizes above are device
    // independent; at a ratio of 2 a cap of 4 covers 8 pixels.
    const auto source = [ratio, ih](double x, double w) { return QRectF(x * ratio, 0, w * ratio, ih * ratio); };
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    painter.drawPixmap(QRectF(rect.x(), rect.y(), shown, rect.height()), image, source(0, cap));
    // The middle stretches the strip of one cap's width that follows the left cap. It overlaps
    // both caps by half a point, so no gap opens where an edge falls between pixels.
    painter.drawPixmap(QRectF(rect.x() + shown - 0.5, rect.y(), rect.width() - 2 * shown + 1, rect.height()), image,
                       source(cap, cap));
    painter.drawPixmap(QRectF(rect.right() - shown, rect.y(), shown, rect.height()), image, source(iw - cap, cap));
    painter.restore();
}

void CustomSliderBar::drawHighlightFrom(QPainter& painter, qint64 from, qint64 to) const
{
    const QRectF track = getSliderBarRect();
    const double left = pointXFromTime(from);
    drawThreePartImage(painter, imageOrSlice(_progressImage, QStringLiteral("player_progressbar_normal")),
                       QRectF(left, track.y(), pointXFromTime(to) - left, track.height()));
}

void CustomSliderBar::drawHighlightSelectedFrom(QPainter& painter, qint64 from, qint64 to) const
{
    drawHighlightFrom(painter, from, to);
}

// Looked up at each drawing, so setting a null picture later brings the default slice back.
QPixmap CustomSliderBar::imageOrSlice(const QPixmap& image, const QString& slice) const
{
    return image.isNull() ? PlayerSlices::slice(*this, slice) : image;
}

void CustomSliderBar::drawPlayerProgressBackground(QPainter& painter)
{
    drawThreePartImage(painter, imageOrSlice(_progressBackImage, QStringLiteral("player_progressbar_background")),
                       getSliderBarRect());
}

void CustomSliderBar::drawPlayerProgressBar(QPainter& painter)
{
    // The inset cancels out in the difference, leaving the width from the track's start to the
    // knob's centre.
    const double filled = pointXFromTime(_pos) - pointXFromTime(0);
    if (filled <= 0)
        return;
    const QRectF track = getSliderBarRect();
    drawThreePartImage(painter, imageOrSlice(_progressImage, QStringLiteral("player_progressbar_normal")),
                       QRectF(track.x(), track.y(), filled, track.height()));
}

void CustomSliderBar::drawPlayerProgressPoint(QPainter& painter)
{
    const QPixmap knob = imageOrSlice(_progressPointImage, QStringLiteral("player_progressbar_point"));
    if (knob.isNull())
        return;
    // The knob keeps its own size and is centred on the position. At both ends half of it reaches
    // past the track, which the inset has room for up to a knob 28 wide.
    const QSizeF size = knob.deviceIndependentSize();
    PlayerSlices::drawStretched(
        painter, knob,
        QRectF(pointXFromTime(_pos) - size.width() / 2, (height() - size.height()) / 2, size.width(), size.height()));
}

void CustomSliderBar::paintEvent(QPaintEvent*)
{
    // Back to front: the knob comes last so that it covers the end of the filled part.
    QPainter painter(this);
    drawPlayerProgressBackground(painter);
    drawPlayerProgressBar(painter);
    drawPlayerProgressPoint(painter);
}

// --- Mouse --------------------------------------------------------------------------------

qint64 CustomSliderBar::trackedTime(const QMouseEvent* event) const
{
    return std::min(timeFromPointX(event->position().x()), _length.load());
}

// A press reports nothing yet. It only remembers the time under the pointer, because the next
// event decides whether this is a drag or a click.
void CustomSliderBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    _tracking = true;
    _dragged = false;
    _trackedTime = trackedTime(event);
}

void CustomSliderBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!_tracking)
        return QWidget::mouseMoveEvent(event);
    // The start of the drag is reported once, with the time of the press, before the first
    // position change goes out.
    if (!_dragged) {
        _dragged = true;
        dragStateChanged(true, _trackedTime);
    }
    _trackedTime = trackedTime(event);
    changePosValue(_trackedTime);
}

void CustomSliderBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (!_tracking || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    _tracking = false;
    // A drag ends with the time of its last movement, a click reports the time of its press; the
    // release point itself is not read.
    if (_dragged)
        dragStateChanged(false, _trackedTime);
    else
        changePosValue(_trackedTime);
}

void CustomSliderBar::clickAtTime(qint64 pos)
{
    // The length must not be negative here, since std::clamp needs its bounds in order.
    changePosValue(std::clamp<qint64>(pos, 0, length()));
}

void CustomSliderBar::changePosValue(qint64 pos)
{
    if (_delegate)
        _delegate->customSliderBarChangePosValue(this, pos);
}

void CustomSliderBar::dragStateChanged(bool began, qint64 pos)
{
    if (_delegate)
        _delegate->customSliderBarDragStateChanged(this, began, pos);
}
