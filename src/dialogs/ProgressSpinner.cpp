// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/ProgressSpinner.h"

#include <QPainter>

#include <algorithm>

namespace {

// Draws a ring of spokes and advances the bright one on each timer tick, so a full turn takes 12 *
// 80 = 960 ms. The timer is also the running state: painting draws nothing while it is stopped,
// and a restart continues from the last step.
constexpr int kSpokes = 12;
constexpr int kStepMs = 80;

}  // namespace

ProgressSpinner::ProgressSpinner(QWidget* parent) : QWidget(parent)
{
    _timer.setInterval(kStepMs);
    connect(&_timer, &QTimer::timeout, this, [this] {
        _step = (_step + 1) % kSpokes;
        update();
    });
}

void ProgressSpinner::startAnimation()
{
    _timer.start();
    update();
}

void ProgressSpinner::stopAnimation()
{
    _timer.stop();
    update();
}

void ProgressSpinner::paintEvent(QPaintEvent*)
{
    if (!isAnimating())
        return;  // a stopped spinner is not shown
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    QColor colour = palette().color(QPalette::WindowText);
    QPen pen;
    pen.setWidthF(side / 10);
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke at the current step is the brightest; the ones behind it fade.
        const int behind = (_step - i + kSpokes) % kSpokes;
        // At step 0, spoke 0 has behind 0 and alpha 1.0, spoke 11 has behind 1 and about 0.93, and
        // spoke 1 has behind 11 and 0.25.
        colour.setAlphaF(1.0 - 0.75 * behind / (kSpokes - 1));
        pen.setColor(colour);
        painter.setPen(pen);
        painter.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.42));
        painter.rotate(360.0 / kSpokes);
    }
}
