// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/ScaleAndVernierView.h"

#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "model/core/StreamKind.h"
#include "model/project/TimelineRuler.h"
#include "model/skins/SlicesManager.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "timeline/ScaleAndVernierViewDelegate.h"
#include "timeline/TimelineGeometry.h"
#include "timeline/TimelineSlices.h"
#include "timeline/VisibleArea.h"
#include "timeline/YFlip.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Draws the time ruler with its playhead handle and turns mouse input into a new playhead time or
// a new zoom. Times and pixels are converted by one shared TimelineRuler, so the view writes its
// own _zoom back to it before handling a press. A press records the starting state and picks
// HandleDrag or RulerPress; moving then drags the playhead or zooms, and a release moves the
// playhead to the pointer if the ruler was pressed without a move. _currentTime and _vernierPos
// describe the same playhead and have to change together.
constexpr int kFrameMs = 40;

TimelineRuler& ruler()
{
    return TimelineRuler::timelineRuler();
}

bool isBrandType1()
{
    return g_dicAppSetting.value(QStringLiteral("BrandType")).toInt() == 1;
}

QColor grey(double level)
{
    return QColor::fromRgbF(level, level, level);
}

// Pixels of `time` at `zoom`; the shared ruler is left at the zoom it had.
int timeToPixelAtZoom(std::chrono::milliseconds time, double zoom)
{
    const double current = ruler().zoom();
    ruler().setZoom(zoom);
    const int pixels = ruler().timeToPixel(time.count());
    ruler().setZoom(current);
    return pixels;
}

}  // namespace

ScaleAndVernierView::ScaleAndVernierView(QWidget* parent) : QWidget(parent)
{
    _vernierBtn =
        SlicesManager::defaultManager().sliceNamed(QStringLiteral("vernierBtn"), TimelineSlices::configuration());
    ruler().setZoom(_zoom);
    // Without tracking, Qt sends moves just while a button is held, and updateHoverCursor would
    // not run.
    setMouseTracking(true);
    // The position posted on the main thread (the preview's) is handled at once, one posted on
    // another thread on the main thread, later; neither once this view is gone.
    notice::PlayerPosDidChanged.observe(
        {},
        [this](const PlayerPosition& position) {
            // Checked when the notice arrives, so a call already queued from another thread still
            // moves the playhead after the flag is set.
            if (_disablePlayerNofification)
                return;
            if (platform::isMainThread()) {
                playerProgressBarDidChanged(position);
                return;
            }
            QMetaObject::invokeMethod(
                this, [this, position] { playerProgressBarDidChanged(position); }, Qt::QueuedConnection);
        },
        this);
}

void ScaleAndVernierView::playerProgressBarDidChanged(const PlayerPosition& position)
{
    // Positions of other stream kinds leave the playhead alone.
    if (position.kind == StreamKind::Timeline)
        setCurrentTime(position.position);
}

void ScaleAndVernierView::setCurrentTime(qint64 time)
{
    // The delegate is not told here, so a position coming from the player is not reported back;
    // movePlayheadTo does report it.
    _currentTime = time;
    _vernierPos = ruler().timeToPixel(time);
    update();
}

void ScaleAndVernierView::movePlayheadTo(qint64 time)
{
    const std::optional<qint64> latest = _delegate ? _delegate->maxVernierPosition() : std::nullopt;
    if (latest)
        time = std::min(time, *latest);
    // Applied after the upper limit, so a negative limit still ends at 0. The time is then rounded
    // down to a whole frame: with a frame of 40, 1234 becomes 1200.
    time = std::max<qint64>(0, time);
    setCurrentTime(time - time % TimelineGeometry::kFrameTime);
    if (_delegate)
        _delegate->vernierCurrrentTime(std::chrono::milliseconds(_currentTime), _vernierPos);
}

void ScaleAndVernierView::changeZoom(double zoom)
{
    // Written as a negated range test so that NaN is refused too.
    if (!(zoom >= kMinZoom && zoom <= kMaxZoom))
        return;
    // Both values are taken before the zoom changes: their difference is how far the playhead
    // stood from the shown left edge. At 500 with the edge at 300 the delegate gets 200, along
    // with the new position.
    const int before = ruler().timeToPixel(_currentTime);
    const int shownX = VisibleArea::of(*this).x();
    _zoom = zoom;
    ruler().setZoom(zoom);
    _vernierPos = ruler().timeToPixel(_currentTime);
    update();
    if (_delegate)
        _delegate->scaleZoomIsChange(QPoint(_vernierPos, 0), static_cast<float>(before - shownX));
}

int ScaleAndVernierView::sortVernierPosition(int x) const
{
    const std::optional<int> step = _delegate ? _delegate->minOffSetDistOfVernierMoving() : std::nullopt;
    if (!step || *step <= 0)
        return x;
    // Snaps toward 0 to a multiple of the step: with a step of 7, 100 becomes 98. Without a
    // positive step x is left as it is, which also avoids dividing by zero.
    return x - x % *step;
}

void ScaleAndVernierView::drawPointWithStartTime(qint64 start, qint64 end)
{
    _xCoordinateArr.clear();
    const qint64 unit = ruler().timeUnit();
    // The early return leaves the list empty, so drawTicks does not reach its own division by the
    // unit.
    if (unit <= 0)
        return;
    // The start is rounded down to a whole unit: a unit of 1000 from 2500 to 5200 gives 2000,
    // 3000, 4000 and 5000. drawTicks skips entries before its start.
    for (qint64 i = start / unit; i <= end / unit; ++i)
        _xCoordinateArr.append(i * unit);
}

QString ScaleAndVernierView::convertTimeToHMS(qint64 time)
{
    const double seconds = time / 1000.0;
    if (std::trunc(seconds) < 0)
        return {};
    // Rounds to the nearest second: 3661500 ms becomes 3662 s, shown as 01:01:02. Times between
    // -1000 and 0 count as 0, while -1000 and below give an empty text.
    const qint64 whole = std::llround(std::max(seconds, 0.0));
    const qint64 hours = whole / 3600;
    const qint64 minutes = (whole - 3600 * hours) / 60;
    const qint64 rest = whole - 3600 * hours - 60 * minutes;
    if (hours != 0)
        return QString::asprintf("%02lld:%02lld:%02lld", hours, minutes, rest);
    return QString::asprintf("00:%02lld:%02lld", minutes, rest);
}

// Which ticks carry a label depends on the pixels per unit against three widths of the band;
// the finest band writes the frame within the second, the others ":00".
QString ScaleAndVernierView::timeString(std::chrono::milliseconds time, int index) const
{
    const qint64 unit = ruler().timeUnit();
    const double perUnit = ruler().rulerUnit();
    const int width = unit == 30000 || unit == 900000 ? 150 : 120;
    // For a width of 120 the limits are 60, 120 and 150: from 30 to 60 pixels per unit each fourth
    // tick is labelled, up to 120 each second one, up to 150 each one. Outside 30 to 150 there are
    // no labels.
    const int level1 = width / 4 + 30;
    const int level2 = 3 * width / 4 + 30;
    const int level3 = width + 30;
    bool labelled = false;
    if (perUnit >= 30 && perUnit <= level1)
        labelled = index % 4 == 0;
    else if (perUnit > level1 && perUnit <= level2)
        labelled = index % 2 == 0;
    else if (perUnit > level2 && perUnit <= level3)
        labelled = true;
    if (!labelled)
        return {};
    const qint64 ms = time.count();
    const qint64 withinSecond = ms % 1000;
    // The part within the second is taken off first, because convertTimeToHMS would round 1600 ms
    // up to 2 seconds. 1400 ms gives 00:00:01 and 400 / 40 = 10, so "00:00:01:10".
    if (unit == 200 && withinSecond != 0)
        return convertTimeToHMS(ms - withinSecond) + QString::asprintf(":%02lld", withinSecond / kFrameMs);
    return convertTimeToHMS(ms) + QStringLiteral(":00");
}

QSize ScaleAndVernierView::handleSize() const
{
    return _vernierBtn.deviceIndependentSize().toSize();
}

void ScaleAndVernierView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    drawTicks(painter, event->rect());
    if (_vernierBtn.isNull())
        return;
    // Drawn after the ticks so that the handle covers them.
    painter.drawPixmap(handleRect(), _vernierBtn);
}

QRect ScaleAndVernierView::handleRect() const
{
    // Centred on the playhead and standing on the bottom edge; the half width is truncated, so a
    // handle 15 wide at 100 starts at 93.
    const QSize size = handleSize();
    return YFlip::rect(QRect(_vernierPos - static_cast<int>(size.width() * 0.5), 0, size.width(), size.height()),
                       height());
}

// Ticks and labels of the exposed part: a major tick at each unit, four minor ticks between,
// all one path. A label belongs to its tick's number from the start of the timeline, so a
// partly exposed ruler labels the same ticks as a whole one.
void ScaleAndVernierView::drawTicks(QPainter& painter, const QRect& exposed)
{
    const double perUnit = ruler().rulerUnit();
    const qint64 unit = ruler().timeUnit();
    // Starts one unit left of the exposed part, because a tick out there can have minor ticks or a
    // label that reach into it.
    const qint64 start = std::max<qint64>(0, ruler().pixelToTime(static_cast<int>(exposed.x() - perUnit)));
    const qint64 end = ruler().pixelToTime(exposed.x() + exposed.width() + 2);
    drawPointWithStartTime(start, end);

    const qreal viewHeight = height();
    const auto inExposed = [&](double x) { return exposed.x() <= x && x <= exposed.x() + exposed.width(); };
    const auto addTick = [&](QPainterPath& path, double x, double length) {
        path.moveTo(x, YFlip::y(1.0, viewHeight));
        path.lineTo(x, YFlip::y(1.0 + length, viewHeight));
    };
    QPainterPath path;
    for (const qint64 time : std::as_const(_xCoordinateArr)) {
        if (time < start || time > end)
            continue;
        const int x = ruler().timeToPixel(time);
        // The extra 0.5 puts the 1-pixel line on the middle of a pixel column.
        if (inExposed(x))
            addTick(path, x + 0.5, 5.0);
        for (int k = 1; k <= 4; ++k) {
            // Each offset is rounded from the exact fraction, so errors do not add up: 52 pixels
            // per unit give 10, 21, 31 and 42.
            const double minor = x + std::lrint(perUnit * k / 5.0) + 0.5;
            if (inExposed(minor))
                addTick(path, minor, 3.0);
        }
        // Drawn even when the tick itself is outside the exposed part, since the text extends to
        // the right of it.
        drawTimeString(painter, time, static_cast<int>(time / unit));
    }
    QPen pen(isBrandType1() ? grey(0.392) : QColor(Qt::black), 1.0);
    pen.setCapStyle(Qt::FlatCap);
    painter.strokePath(path, pen);
}

// The label's box stands on 6 pixels above the bottom edge, its shadow 1 pixel lower, from its
// tick on (see labelLeft).
void ScaleAndVernierView::drawTimeString(QPainter& painter, qint64 time, int index) const
{
    const QString text = timeString(std::chrono::milliseconds(time), index);
    if (text.isEmpty())
        return;
    QFont font = this->font();
    font.setPixelSize(9);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    // drawText takes the baseline, so the descent is subtracted to stand the box, not the letters,
    // on the 6-pixel line.
    const double baseline = YFlip::y(6, height()) - metrics.descent();
    const double x = labelLeft(time);
    const bool brand1 = isBrandType1();
    // The shadow goes first so that the text lies over it.
    painter.setPen(grey(brand1 ? 0.784 : 0.196));
    painter.drawText(QPointF(x, baseline + 1), text);
    painter.setPen(grey(brand1 ? 0.392 : 0.784));
    painter.drawText(QPointF(x, baseline), text);
}

double ScaleAndVernierView::labelLeft(qint64 time) const
{
    // Keeps the first labels clear of a handle standing at 0: for a handle 15 wide, no label
    // starts left of 8 + kLabelGap.
    const double handleRight = std::ceil(handleSize().width() * 0.5) + kLabelGap;
    return std::max<double>(ruler().timeToPixel(time), handleRight);
}

bool ScaleAndVernierView::isOverHandle(const QPointF& point, double handleX) const
{
    const QSize size = handleSize();
    // The handle stands on the bottom edge, so the height is measured from there. Unlike in
    // HitTest, the right and far edges count as inside.
    const double fromBottom = YFlip::y(point.y(), static_cast<qreal>(height()));
    return handleX <= point.x() && point.x() <= handleX + size.width() && 0 <= fromBottom
           && fromBottom <= size.height();
}

void ScaleAndVernierView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPointF point = event->position();
    const QRect shown = VisibleArea::of(*this);
    _mouseDownPoint = point.toPoint();
    // Must be read before _vernierPos is overwritten with the pressed position two lines below;
    // dragZoom hands it to the delegate throughout the drag.
    _relativePosition = static_cast<float>(_vernierPos - shown.x());
    ruler().setZoom(_zoom);
    _vernierPos = sortVernierPosition(static_cast<int>(point.x()));
    _mouseDownTime = ruler().pixelToTime(_vernierPos);
    _startTime = ruler().pixelToTime(shown.x());
    // A smaller zoom value gives more pixels, so kMinZoom yields the upper bound and kMaxZoom the
    // lower one.
    _maxPixel = timeToPixelAtZoom(std::chrono::milliseconds(_mouseDownTime), kMinZoom);
    _minPixel = timeToPixelAtZoom(std::chrono::milliseconds(_mouseDownTime), kMaxZoom);

    // Worked out from _currentTime, because _vernierPos now holds the pressed position.
    const double handleX = ruler().timeToPixel(_currentTime) - handleSize().width() * 0.5;
    if (isOverHandle(point, handleX)) {
        _mouseMoveType = HandleDrag;
        if (_delegate)
            _delegate->startDragVernier();
    } else {
        _mouseMoveType = RulerPress;
    }
}

void ScaleAndVernierView::placePlayheadAt(int x)
{
    _vernierPos = std::max(0, sortVernierPosition(x));
    _currentTime = std::max<qint64>(0, ruler().pixelToTime(_vernierPos));
    const std::optional<qint64> latest = _delegate ? _delegate->maxVernierPosition() : std::nullopt;
    if (latest) {
        // An empty timeline's limit is -1: the playhead stays at 0.
        _currentTime = std::max<qint64>(0, std::min(_currentTime, *latest));
        // The snapped position may lie beyond the limited time, so it is pulled back to that
        // time's pixel.
        _vernierPos = std::min(_vernierPos, ruler().timeToPixel(_currentTime));
    }
    if (_delegate)
        _delegate->vernierCurrrentTime(std::chrono::milliseconds(_currentTime), _vernierPos);
}

// The span from the shown left edge to the pressed time is fitted to the pointer's distance
// from the scroll area's left edge, between the press time's pixels at the coarsest and
// finest zooms. Past the finest band to the right the zoom becomes 0.
void ScaleAndVernierView::dragZoom(const QPoint& point)
{
    // Keeps the release from moving the playhead; further moves still zoom, as any state but
    // HandleDrag does.
    _mouseMoveType = NoMove;
    int x = VisibleArea::inViewport(*this, point).x();
    // A press at time 0 has 0 pixels at either zoom, which would otherwise pin x to 0.
    if (_maxPixel > 0 && x > _maxPixel)
        x = _maxPixel;
    if (x < _minPixel)
        x = _minPixel;
    const double zoom = TimelineRuler::findZoomWithTime(_mouseDownTime - _startTime, x);
    // With a result outside the range _zoom keeps its value, except that -1 with the pointer right
    // of the press selects kMinZoom.
    if (zoom >= kMinZoom && zoom <= kMaxZoom)
        _zoom = zoom;
    else if (zoom == -1.0 && point.x() > _mouseDownPoint.x())
        _zoom = kMinZoom;
    ruler().setZoom(_zoom);
    _vernierPos = ruler().timeToPixel(_currentTime);
    if (_delegate)
        _delegate->scaleZoomIsChange(QPoint(_vernierPos, 0), _relativePosition);
}

void ScaleAndVernierView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        updateHoverCursor(event->position());
        return;
    }
    if (_mouseMoveType == HandleDrag)
        placePlayheadAt(static_cast<int>(event->position().x()));
    else
        dragZoom(event->position().toPoint());
    update();
}

void ScaleAndVernierView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // RulerPress is still set just when no drag followed the press, so this is a plain click.
    // After a handle drag the playhead is already in place and the delegate is told the final
    // time.
    if (_mouseMoveType == RulerPress) {
        placePlayheadAt(static_cast<int>(event->position().x()));
        update();
    } else if (_mouseMoveType == HandleDrag && _delegate) {
        _delegate->onceDragVernierOverCurrentTime(_currentTime);
    }
}

void ScaleAndVernierView::updateHoverCursor(const QPointF& point)
{
    if (!rect().contains(point.toPoint()))
        return;
    const double handleX = _vernierPos - handleSize().width() * 0.5;
    setCursor(isOverHandle(point, handleX) ? Qt::PointingHandCursor : Qt::SizeHorCursor);
}

void ScaleAndVernierView::enterEvent(QEnterEvent*)
{
    setCursor(Qt::SizeHorCursor);
}

void ScaleAndVernierView::leaveEvent(QEvent*)
{
    setCursor(Qt::ArrowCursor);
}

void ScaleAndVernierView::wheelEvent(QWheelEvent* event)
{
    // An accepted wheel event is not passed on to the parent widget, so turning the wheel over the
    // ruler has no effect.
    event->accept();
}
