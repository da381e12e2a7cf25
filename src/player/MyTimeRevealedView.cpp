// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/MyTimeRevealedView.h"

#include "player/PlayerSlices.h"
#include "toolkit/ToolkitDrawing.h"

#include <QPainter>

#include <algorithm>

namespace {

// Splits a length in milliseconds into hours, minutes, seconds and a remainder, and gives it out
// either as text or painted in two colours. Both ways go through split() and groups(), but only
// painting turns the remainder into 40 ms frames, so the last group runs from 0 to 24 on screen
// and from 0 to 999 in timeToString(). A new length is stored and a repaint asked for, which reads
// the stored value.
const QColor kSignificant(0x3B, 0x8E, 0xEA);
constexpr qint64 kHour = 3600000;
constexpr qint64 kMinute = 60000;
constexpr qint64 kSecond = 1000;
constexpr qint64 kFrame = 40;

struct TimeParts {
    qint64 hours, minutes, seconds, milliseconds;
};

// Each unit is taken off before the next is divided: 3,725,080 ms gives 1 hour, 2 minutes, 5
// seconds and 80 ms.
TimeParts split(qint64 time)
{
    time = std::max<qint64>(time, 0);
    const qint64 hours = time / kHour;
    const qint64 minutes = (time - hours * kHour) / kMinute;
    const qint64 rest = time - hours * kHour - minutes * kMinute;
    const qint64 seconds = rest / kSecond;
    return {hours, minutes, seconds, rest - seconds * kSecond};
}

QString groups(std::initializer_list<qint64> values)
{
    QStringList texts;
    // Two digits are the least width, not the most: 5 becomes "05", while 120 ms keeps its three
    // digits.
    for (qint64 value : values)
        texts.append(QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')));
    return texts.join(QLatin1Char(':'));
}

}  // namespace

MyTimeRevealedView::MyTimeRevealedView(QWidget* parent) : QWidget(parent) {}

void MyTimeRevealedView::setTimeLength(qint64 milliseconds)
{
    _timeLength = milliseconds;
    update();
}

QString MyTimeRevealedView::timeToString(qint64 milliseconds)
{
    const TimeParts parts = split(milliseconds);
    return groups({parts.hours, parts.minutes, parts.seconds, parts.milliseconds});
}

void MyTimeRevealedView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PlayerSlices::drawStretched(painter, PlayerSlices::slice(*this, QStringLiteral("player_timeReveal_background")),
                                rect());
    // The text rectangles are measured in pixels: so is the font.
    QFont font = toolkitFont(QStringLiteral("Lucida Grande"), 18);
    font.setPixelSize(18);
    painter.setFont(font);
    // Rectangles are given from the bottom left, as the view's layout was measured.
    const auto draw = [&](const QString& text, const QColor& colour, qreal x, qreal width) {
        painter.setPen(colour);
        painter.drawText(fromBottomLeft(QRectF(x, 3, width, 30), height()), Qt::AlignCenter, text);
    };
    const TimeParts t = split(_timeLength);
    // Whole frames only: 80 ms is frame 2, 39 ms is frame 0.
    const qint64 f = t.milliseconds / kFrame;
    // The first unit that is not zero picks the branch, and the groups after it stay in the accent
    // colour even when zero. 65,080 ms has no hours, so it shows "00:" in white and "01:05:02" in
    // the accent colour.
    if (t.hours >= 1) {
        draw(groups({t.hours, t.minutes, t.seconds, f}), kSignificant, 8, 120);
    } else if (t.minutes >= 1) {
        draw(QStringLiteral("00:"), Qt::white, 12, 30);
        draw(groups({t.minutes, t.seconds, f}), kSignificant, 36, 90);
    } else if (t.seconds >= 1) {
        draw(QStringLiteral("00:00:"), Qt::white, 12, 60);
        draw(groups({t.seconds, f}), kSignificant, 66, 60);
    } else if (f >= 1) {
        draw(QStringLiteral("00:00:00:"), Qt::white, 12, 90);
        draw(groups({f}), kSignificant, 96, 30);
    } else {
        // Reached by lengths under one frame too, such as 39 ms.
        draw(groups({0, 0, 0, 0}), Qt::white, 8, 120);
    }
}
