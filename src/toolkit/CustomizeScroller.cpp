// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/CustomizeScroller.h"

#include "model/skins/SlicesManager.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QtDebug>

#include <cmath>

namespace {

// Draws a scroll bar from pictures while QScrollBar keeps the value, the range and the dragging.
// Pictures are looked up by role when needed: one given through a setter wins over the shared
// slice. paintEvent works from back to front (background, slot, arrows, knob) and takes the part
// rectangles from the style, so the pictures sit where the base class reacts to the mouse. The
// mouse handlers note the pressed part and the pointer for the arrows before they pass the event
// on.
constexpr qreal kSmallestKnob = 15;  // a knob shorter or narrower than this is not drawn

// The shared slice of one orientation for a role (in the order of CustomizeScroller's roles:
// increase, increase pressed, decrease, decrease pressed, knob, slot background).
QPixmap sharedSlice(bool horizontal, int role)
{
    // Indexed by the value of CustomizeScroller's Role, so the two orders must change together.
    static const char* names[6] = {"increase", "increaseHightlight", "decrease", "decreaseHightlight",
                                   "knob",     "background"};
    const QString name = QLatin1String(horizontal ? "h_" : "v_") + QLatin1String(names[role]);
    QPixmap slice = SlicesManager::defaultManager().sliceNamed(name, QStringLiteral("mainform"));
    // Static, so the warning is shared by all scroll bars and not repeated at each paint; index 0
    // is vertical, 1 horizontal.
    static bool reported[2] = {false, false};
    if (slice.isNull() && role >= 4 && !reported[horizontal]) {  // the knob or the slot
        reported[horizontal] = true;
        qWarning().noquote() << "CustomizeScroller: image nil";
    }
    return slice;
}

// The cap length of a three-part picture `length` long.
qreal capOf(qreal length)
{
    // Leaves at least one point in the middle to stretch: a length of 15 gives caps of 7 and a
    // middle of 1, a length of 16 caps of 7 and a middle of 2.
    return std::trunc((length - 1) / 2);
}

void drawPart(QPainter& painter, const QPixmap& image, const QRectF& source, const QRectF& target)
{
    // A target shorter than its two caps gives the middle a negative length; that part is skipped
    // here.
    if (source.width() <= 0 || source.height() <= 0 || target.width() <= 0 || target.height() <= 0)
        return;
    // Callers give the source in points, but drawPixmap reads it in the pixmap's own pixels: at
    // ratio 2, x = 7 becomes 14.
    const qreal ratio = image.devicePixelRatio();
    painter.drawPixmap(target, image,
                       QRectF(source.x() * ratio, source.y() * ratio, source.width() * ratio, source.height() * ratio));
}

// Draws `image` in three parts into `target`: caps kept along the bar, the middle stretched.
void drawThreeParts(QPainter& painter, const QPixmap& image, const QRectF& target, bool horizontal)
{
    const QSizeF size = image.deviceIndependentSize();
    const qreal iw = size.width(), ih = size.height();
    if (horizontal) {
        const qreal c = capOf(iw);
        drawPart(painter, image, QRectF(0, 0, c, ih), QRectF(target.x(), target.y(), c, target.height()));
        // With a picture 15 wide and a target 100 wide, the caps take 7 points at either end and
        // the single middle point is stretched over the remaining 86.
        drawPart(painter, image, QRectF(iw - c, 0, c, ih), QRectF(target.right() - c, target.y(), c, target.height()));
        drawPart(painter, image, QRectF(c, 0, iw - 2 * c, ih),
                 QRectF(target.x() + c, target.y(), target.width() - 2 * c, target.height()));
    } else {
        const qreal c = capOf(ih);
        drawPart(painter, image, QRectF(0, 0, iw, c), QRectF(target.x(), target.y(), target.width(), c));
        drawPart(painter, image, QRectF(0, ih - c, iw, c), QRectF(target.x(), target.bottom() - c, target.width(), c));
        drawPart(painter, image, QRectF(0, c, iw, ih - 2 * c),
                 QRectF(target.x(), target.y() + c, target.width(), target.height() - 2 * c));
    }
}

}  // namespace

CustomizeScroller::CustomizeScroller(QWidget* parent) : QScrollBar(parent) {}

void CustomizeScroller::setRoleImage(Role role, const QPixmap& image)
{
    _images[role] = image;
    // Marks the role as set even for a null picture, so that image() returns the null one and does
    // not fall back to the shared slice.
    _given[role] = true;
    // The size hint depends on the background picture, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void CustomizeScroller::setIncreaseImage(const QPixmap& image)
{
    setRoleImage(Increase, image);
}

void CustomizeScroller::setIncreaseHightlightImage(const QPixmap& image)
{
    setRoleImage(IncreaseHightlight, image);
}

void CustomizeScroller::setDecreaseImage(const QPixmap& image)
{
    setRoleImage(Decrease, image);
}

void CustomizeScroller::setDecreaseHightlightImage(const QPixmap& image)
{
    setRoleImage(DecreaseHightlight, image);
}

void CustomizeScroller::setKnobImage(const QPixmap& image)
{
    setRoleImage(Knob, image);
}

void CustomizeScroller::setBkImage(const QPixmap& image)
{
    setRoleImage(Background, image);
}

bool CustomizeScroller::isHorizontal() const
{
    // Walks up past the direct parent because a scroll area keeps its bars inside a container
    // widget. The nearest scroll area decides, and the search ends there.
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(ancestor))
            return area->horizontalScrollBar() == this;
    }
    return orientation() == Qt::Horizontal;
}

QPixmap CustomizeScroller::image(Role role) const
{
    // The direction is worked out at each call, so a bar that is moved into a scroll area picks up
    // the matching slices without being told.
    return _given[role] ? _images[role] : sharedSlice(isHorizontal(), role);
}

bool CustomizeScroller::isSkinned() const
{
    return !image(Knob).isNull() && !image(Background).isNull();
}

QSize CustomizeScroller::sizeHint() const
{
    QSize hint = QScrollBar::sizeHint();
    const QSizeF slot = image(Background).deviceIndependentSize();
    // Only the thickness is raised, never lowered: a style hint of 12 with a slot picture 14.5
    // wide gives 15. The length stays the style's.
    if (orientation() == Qt::Vertical)
        hint.setWidth(std::max(hint.width(), int(std::ceil(slot.width()))));
    else
        hint.setHeight(std::max(hint.height(), int(std::ceil(slot.height()))));
    return hint;
}

QStyleOptionSlider CustomizeScroller::styleOption() const
{
    QStyleOptionSlider option;
    // Carries the current range, value and orientation; the style needs them to place the knob, so
    // an option must not be kept across changes.
    initStyleOption(&option);
    return option;
}

QRect CustomizeScroller::partRect(const QStyleOptionSlider& option, int subControl) const
{
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SubControl(subControl), this);
}

void CustomizeScroller::paintEvent(QPaintEvent* event)
{
    // The arrows are not part of this test: without their pictures the bar is still skinned, just
    // drawn without arrows.
    if (!isSkinned()) {
        QScrollBar::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QPixmap background = image(Background);
    painter.drawPixmap(QRectF(rect()), background, QRectF(background.rect()));
    const QStyleOptionSlider option = styleOption();
    // With an empty range there is nothing to scroll, so the knob is left out and the slot may be
    // drawn differently.
    const bool hasKnob = maximum() > minimum();
    drawKnobSlotInRect(painter, partRect(option, QStyle::SC_ScrollBarGroove), hasKnob);
    drawArrow(painter, option, false);
    drawArrow(painter, option, true);
    if (hasKnob)
        drawKnob(painter, partRect(option, QStyle::SC_ScrollBarSlider));
}

void CustomizeScroller::drawKnobSlotInRect(QPainter& painter, const QRectF& slot, bool hasKnob) const
{
    const QPixmap slotImage = image(Background);
    if (slotImage.isNull() || slot.isEmpty())
        return;
    const bool horizontal = isHorizontal();
    // Without a knob a vertical bar still gets its end caps; only the horizontal one drops them.
    if (horizontal && !hasKnob) {  // only the middle, over the slot itself
        const QSizeF size = slotImage.deviceIndependentSize();
        const qreal c = capOf(size.width());
        drawPart(painter, slotImage, QRectF(c, 0, size.width() - 2 * c, size.height()), slot);
        return;
    }
    drawThreeParts(painter, slotImage, slot, horizontal);
}

void CustomizeScroller::drawArrow(QPainter& painter, const QStyleOptionSlider& option, bool increase) const
{
    // All four pictures are required before either arrow is drawn, so a press can't make an arrow
    // vanish.
    for (Role role : {Increase, IncreaseHightlight, Decrease, DecreaseHightlight}) {
        if (image(role).isNull())
            return;
    }
    const QStyle::SubControl part = increase ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine;
    // Both conditions are needed: sliding off a held arrow shows the normal picture again, and
    // sliding back shows the pressed one, since the pressed part is kept until release.
    const bool pressed = _pressedPart == part && partRect(option, part).contains(_pointer);
    const QPixmap arrow =
        image(increase ? (pressed ? IncreaseHightlight : Increase) : (pressed ? DecreaseHightlight : Decrease));
    const QRectF r = partRect(option, part);
    const QRectF whole(arrow.rect());
    if (isHorizontal()) {
        // The decrease arrow is stretched over a rectangle that begins 4 points further left; its
        // right edge stays in place.
        painter.drawPixmap(increase ? r : r.adjusted(-4, 0, 0, 0), arrow, whole);
        return;
    }
    // At its own size, its bottom left at the part's bottom left (one point lower for the
    // decrease arrow).
    const QSizeF size = arrow.deviceIndependentSize();
    // For a part at y = 100, 16 high, and an arrow 15 high, the increase arrow's top is at 101 and
    // the decrease arrow's at 102.
    const qreal bottom = r.y() + r.height() + (increase ? 0 : 1);
    painter.drawPixmap(QRectF(QPointF(r.x(), bottom - size.height()), size), arrow, whole);
}

void CustomizeScroller::mousePressEvent(QMouseEvent* event)
{
    const QStyleOptionSlider option = styleOption();
    // Tested before the base class handles the press, since that can change the value and so move
    // the parts. Other buttons record no part and leave the arrows normal.
    _pressedPart = event->button() == Qt::LeftButton ? style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option,
                                                                                      event->position().toPoint(), this)
                                                     : QStyle::SC_None;
    _pointer = event->position().toPoint();
    QScrollBar::mousePressEvent(event);
}

void CustomizeScroller::mouseMoveEvent(QMouseEvent* event)
{
    _pointer = event->position().toPoint();
    QScrollBar::mouseMoveEvent(event);
}

void CustomizeScroller::mouseReleaseEvent(QMouseEvent* event)
{
    _pressedPart = QStyle::SC_None;
    QScrollBar::mouseReleaseEvent(event);
    // Repaints so that the arrow's pressed picture goes away.
    update();
}

void CustomizeScroller::drawKnob(QPainter& painter, const QRectF& knob) const
{
    const QPixmap knobImage = image(Knob);
    // Either dimension being too small suffices, so a thin bar can have no visible knob even when
    // the knob is long.
    if (knobImage.isNull() || knob.width() < kSmallestKnob || knob.height() < kSmallestKnob)
        return;
    drawThreeParts(painter, knobImage, knob, isHorizontal());
}
