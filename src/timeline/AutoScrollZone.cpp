// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/AutoScrollZone.h"

#include "timeline/HitTest.h"
#include "timeline/YFlip.h"

#include <QRectF>

#include <algorithm>

namespace {

// Turns a pointer position into at most one scroll step by testing it against four edge zones. The
// sizes arrive in Qt's top-down coordinates and are flipped first, so the tests below all work
// with y growing up.
constexpr int kSideZone = 30;
constexpr int kTopZone = 30;
constexpr int kBottomZone = 45;
constexpr int kMinSideSpeed = 30;
constexpr int kUpDownSpeed = 15;

// Whether the zone `rect`, measured from the window's bottom edge, holds `pointer` (Qt
// coordinates): the zone flipped over covers the same pixels, each taken from its top left.
bool holds(const QRectF& rect, qreal windowHeight, const QPointF& pointer)
{
    return HitTest::holds(YFlip::rect(rect, windowHeight), pointer);
}

}  // namespace

std::optional<AutoScrollZone::Step> AutoScrollZone::at(const QSize& window, const QPointF& pointer,
                                                       const QRect& viewport, const QRect& shown, const QSize& viewSize)
{
    const qreal width = window.width();
    const qreal height = window.height();
    // Flipped, y is the hidden height below the shown part: 200 pixels shown from the top of a
    // 500-pixel area give y 300.
    const QRect visible = YFlip::rect(shown, viewSize.height());
    const qreal scrollX = viewport.x();
    const qreal scrollBottom = YFlip::rect(viewport, window.height()).y();
    // A twentieth of the shown width, so 1000 pixels give 50, while anything under 620 stays at
    // 30.
    const int sideSpeed = std::max(kMinSideSpeed, visible.width() / 20);

    std::optional<Step> step;
    if (holds(QRectF(0, 0, scrollX + kSideZone, height), height, pointer) && visible.x() > 0)
        step = Step{sideSpeed, Left};
    const qreal rightEdge = scrollX + visible.width() - kSideZone;
    if (holds(QRectF(rightEdge, 0, width - rightEdge, height), height, pointer)
        && viewSize.width() > visible.x() + visible.width())
        step = Step{sideSpeed, Right};
    const qreal topEdge = scrollBottom + visible.height() - kTopZone;
    if (holds(QRectF(0, topEdge, width, height - topEdge), height, pointer)
        && viewSize.height() > visible.y() + visible.height())
        step = Step{kUpDownSpeed, Up};
    // Being tested last, this replaces a sideways step in the bottom corners.
    if (holds(QRectF(0, 0, width, scrollBottom + kBottomZone), height, pointer) && visible.y() > 0)
        step = Step{kUpDownSpeed, Down};
    return step;
}
