// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QVariantAnimation;

// The short puff shown where clips dragged out of the timeline vanish: a ring that widens and
// fades in a quarter of a second, in a small frameless window of its own that takes no input
// and goes by itself.
class VanishingPuff : public QWidget {
    Q_OBJECT
public:
    // Shows a puff centred on `screenPoint` (global coordinates).
    static VanishingPuff* showAt(const QPoint& screenPoint);

    // How far the animation went, 0 to 1.
    qreal progress() const { return _progress; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VanishingPuff();

    QVariantAnimation* _animation;
    qreal _progress = 0;
};
