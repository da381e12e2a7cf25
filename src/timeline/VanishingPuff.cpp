// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/VanishingPuff.h"

#include <QPainter>
#include <QVariantAnimation>

namespace {

// Plays a ring animation once in a top-level window that disposes of itself. showAt() centres,
// shows and starts a new puff; each animation value updates _progress and repaints, and the end of
// the animation closes the window, which WA_DeleteOnClose turns into deletion. The pointer
// showAt() returns is therefore valid only until the puff closes.
constexpr int kSize = 56;
constexpr int kDurationMs = 250;

}  // namespace

VanishingPuff::VanishingPuff()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput),
      _animation(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(kSize, kSize);
    _animation->setStartValue(0.0);
    _animation->setEndValue(1.0);
    _animation->setDuration(kDurationMs);
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _progress = value.toReal();
        update();
    });
    connect(_animation, &QVariantAnimation::finished, this, &QWidget::close);
}

VanishingPuff* VanishingPuff::showAt(const QPoint& screenPoint)
{
    auto* puff = new VanishingPuff;
    puff->move(screenPoint - QPoint(kSize / 2, kSize / 2));
    puff->show();
    puff->_animation->start();
    return puff;
}

void VanishingPuff::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The radius runs from 6 to 26 while the pen thins from 4 to 1, so the ring's outer edge ends
    // at 26.5, inside the half size of 28.
    const qreal radius = 6 + (kSize / 2.0 - 8) * _progress;
    QColor ring(0xE8, 0xEC, 0xF0);
    ring.setAlphaF(1.0 - _progress);
    painter.setPen(QPen(ring, 3 * (1.0 - _progress) + 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(kSize / 2.0, kSize / 2.0), radius, radius);
}
