// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/TQTimeView.h"

#include "toolkit/ToolkitDrawing.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Splits a time into four two-digit fields and paints them from digit strips. drawTime() stores
// the state and requests a repaint; paintEvent() then gets the numbers from fields() and chains
// drawTimeImage() calls, each returning the point where the next begins. timeText() uses the same
// fields(), so text and picture agree.
constexpr int kCells = 11;     // the digits 0 to 9 and the separator
constexpr int kMaxField = 99;  // two digits a field

}  // namespace

TQTimeView::TQTimeView(QWidget* parent) : QWidget(parent) {}

void TQTimeView::drawTime(qint64 milliseconds, const QPointF& point, bool isDrawFrame, double frameRate)
{
    _curTime = milliseconds;
    _point = point;
    _isDrawFrame = isDrawFrame;
    _frameRate = frameRate;
    update();
}

void TQTimeView::setImage(const QPixmap& image)
{
    _image = image;
    update();
}

void TQTimeView::setFocusImage(const QPixmap& image)
{
    _focusImage = image;
    update();
}

void TQTimeView::setBackgroundImage(const QPixmap& image)
{
    _backgroundImage = image;
    update();
}

qint64 TQTimeView::frameLength(double frameRate)
{
    // The rate is cut to a whole number, so 29.97 counts as 29 and gives 34 ms. The upper bound
    // keeps the cast within range, and infinities and NaN fall back to 25.
    const qint64 wholeRate = std::isfinite(frameRate) && frameRate >= 1 ? qint64(std::min(frameRate, 1e9)) : 25;
    return std::max<qint64>(1, 1000 / wholeRate);
}

std::array<int, 4> TQTimeView::fields(std::chrono::milliseconds time, double frameRate)
{
    // For example, 3723480 ms at 25 frames per second is 1 hour, 2 minutes, 3 seconds and 480 / 40
    // = 12 frames.
    const qint64 t = std::max<qint64>(0, time.count());
    const qint64 hours = t / 3600000;
    const qint64 minutes = (t - hours * 3600000) / 60000;
    const qint64 seconds = (t - hours * 3600000 - minutes * 60000) / 1000;
    const qint64 frames = (t % 1000) / frameLength(frameRate);
    auto field = [](qint64 value) { return int(std::min<qint64>(value, kMaxField)); };
    return {field(hours), field(minutes), field(seconds), field(frames)};
}

QString TQTimeView::timeText(qint64 milliseconds, double frameRate)
{
    const std::array<int, 4> values = fields(std::chrono::milliseconds(milliseconds), frameRate);
    return QString::asprintf("%02d:%02d:%02d:%02d", values[0], values[1], values[2], values[3]);
}

int TQTimeView::cellWidth(const QPixmap& strip)
{
    // Both steps round down: a strip 115.6 wide gives 115 / 11 = 10, leaving a few units
    // unassigned.
    return int(std::trunc(strip.deviceIndependentSize().width())) / kCells;
}

QPointF TQTimeView::drawTimeImage(QPainter& painter, int value, const QPointF& point, bool isFocus, bool isDrawGap)
{
    if (_image.isNull())
        return point;
    const QPixmap& strip = isFocus && !_focusImage.isNull() ? _focusImage : _image;
    const qreal cell = cellWidth(strip);
    const qreal stripWidth = strip.deviceIndependentSize().width();
    const qreal stripHeight = strip.deviceIndependentSize().height();
    const qreal ratio = strip.devicePixelRatio();
    auto drawCell = [&](qreal sourceX, qreal x) {
        const QRectF target = fromBottomLeft(QRectF(x, point.y(), cell, stripHeight), height());
        painter.drawPixmap(target, strip, QRectF(sourceX * ratio, 0, cell * ratio, stripHeight * ratio));
    };
    // Callers may pass a number that did not come from fields(); the clamp keeps the tens digit
    // within the strip's ten digit cells.
    value = std::clamp(value, 0, kMaxField);
    const int tens = value / 10;
    drawCell(tens * cell, point.x());
    drawCell(value % 10 * cell, point.x() + cell);
    // The separator is measured from the strip's right end, so leftover width falls before it:
    // with a strip 115 wide and cells of 10 it is read from 105.
    if (isDrawGap)
        drawCell(stripWidth - cell, point.x() + 2 * cell);
    return QPointF(point.x() + (isDrawGap ? 3 : 2) * cell, point.y());
}

void TQTimeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!_backgroundImage.isNull())
        painter.drawPixmap(QRectF(rect()), _backgroundImage, QRectF(_backgroundImage.rect()));
    const std::array<int, 4> values = fields(std::chrono::milliseconds(_curTime), _frameRate);
    QPointF point = _point;
    bool significant = false;
    for (int i = 0; i < 4; ++i) {
        // Once set it stays set, so 00:05:00:00 has plain hours and highlights the rest, zeros
        // included, while an all-zero time stays plain.
        significant = significant || values[i] != 0;
        point = drawTimeImage(painter, values[i], point, significant, i < 3);
    }
}
