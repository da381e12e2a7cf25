// SPDX-License-Identifier: GPL-3.0-or-later
#include "pip_title/PIPRotateZoomView.h"

#include "model/clips/PIPClip.h"
#include "model/core/GlobalKeys.h"
#include "model/project/ChangeNotifications.h"
#include "model/project/CommonTimeline.h"
#include "model/project/CommonTrack.h"
#include "pip_title/PIPRotateZoomViewDelegate.h"
#include "timeline/TimelineUndoGroup.h"
#include "toolkit/VECustomCursor.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The view keeps its angle in radians, counter-clockwise with y upwards, while the clip keeps
// degrees turning the other way. Binding and writing back therefore both convert with this factor
// and flip the sign.
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kHandleReach = 10.0;  // half the side of a handle's square
constexpr double kMarginTolerance = 0.01;
const QColor kLineColour(0, 255, 0);

// Distances are compared as squares here, which keeps their order and saves the root; a limit
// compared with the result must be squared too.
double squared(const QPointF& vector)
{
    return QPointF::dotProduct(vector, vector);
}

// `point` turned about `centre` by `angle` radians.
QPointF turned(const QPointF& point, const QPointF& centre, double angle)
{
    const QPointF d = point - centre;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {d.x() * c - d.y() * s + centre.x(), d.y() * c + d.x() * s + centre.y()};
}

// Where each handle lies before turning, in half widths and half heights from the centre.
constexpr std::array<QPointF, PIPRotateZoomView::HandleCount> kHandleOffsets{
    {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}}};

// A stretch handle: the corner that stays put and the one that follows the pointer. An edge
// handle scales the whole box about a corner of the opposite side, as the corner beside it
// does. In the order the pointer is tested against them.
struct Stretch {
    PIPRotateZoomView::DragType type;
    PIPRotateZoomView::Handle handle;
    // getCursorTypeFromPoint copies this corner's position into _tempPt, where it stays for the
    // whole drag.
    PIPRotateZoomView::Handle anchor;
    PIPRotateZoomView::Handle moving;
};
using V = PIPRotateZoomView;
// Edges and corners pair up: the left edge uses the same anchor and moving corner as the bottom
// left corner, so dragging either keeps the box's proportions. On a very small box the handles'
// squares overlap, and the earlier entry wins.
constexpr std::array<Stretch, 8> kStretches{{
    {V::LeftEdge, V::Left, V::TopRight, V::LeftBottom},
    {V::TopLeftCorner, V::LeftTop, V::RightBottom, V::LeftTop},
    {V::TopEdge, V::Top, V::LeftBottom, V::TopRight},
    {V::TopRightCorner, V::TopRight, V::LeftBottom, V::TopRight},
    {V::RightEdge, V::Right, V::LeftTop, V::RightBottom},
    {V::BottomRightCorner, V::RightBottom, V::LeftTop, V::RightBottom},
    {V::BottomEdge, V::Bottom, V::LeftTop, V::RightBottom},
    {V::BottomLeftCorner, V::LeftBottom, V::TopRight, V::LeftBottom},
}};

// Null for Outside, Move and Rotate, which is how the callers tell a stretch from the other drags.
const Stretch* stretchOf(PIPRotateZoomView::DragType type)
{
    const auto found =
        std::find_if(kStretches.begin(), kStretches.end(), [type](const Stretch& s) { return s.type == type; });
    return found == kStretches.end() ? nullptr : &*found;
}

bool isPIPClip(const CommonClip& clip)
{
    return clip.clipType() == ClipType::PIPVideo || clip.clipType() == ClipType::PIPImage;
}

}  // namespace

PIPRotateZoomView::PIPRotateZoomView(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is down, and the cursor could not
    // follow the handles on hover.
    setMouseTracking(true);
}

// --- binding -------------------------------------------------------------------------------

void PIPRotateZoomView::setMainWndPIPParamFromPlayerCurrentTime(qint64 time, const QRectF& currentPlayerRect)
{
    const auto clip = std::dynamic_pointer_cast<PIPClip>(CommonTimeline::defaultCommonTimeline().selectedClip());
    // Both ends count, so a clip at position 100 with a duration of 50 is still held at 150.
    const bool holdsTime =
        clip && isPIPClip(*clip) && clip->position() <= time && time <= clip->position() + clip->duration();
    const QVariantMap place = holdsTime && !currentPlayerRect.isEmpty()
                                  ? clip->getPIPPositionConfigByCurClipTime(time - clip->position())
                                  : QVariantMap();
    // An empty map stands for each reason not to bind: no selected picture clip, a time outside
    // it, an empty player rectangle or no configuration from the clip.
    if (place.isEmpty()) {
        unbind();
        return;
    }
    _clip = clip;
    // Has to come after _clip is set, because the bound clip is left out of the list of others.
    calculateTimeTotalPIPObject(time);
    _currentPlayerRect = currentPlayerRect;
    _playerTime = time;
    _isDrawCenter = _isDrawPointAndLine = true;

    const double width = currentPlayerRect.width();
    const double height = currentPlayerRect.height();
    // The clip keeps its centre as fractions with y downwards. X 0.5 and Y 0.25 on a 400 by 200
    // picture become (200, 150) here, with y upwards.
    _centerPoint =
        QPointF(place.value(kPIPPointXKey).toFloat() * width, height - place.value(kPIPPointYKey).toFloat() * height);
    _areaWidth = place.value(kPIPScaleWidthKey).toFloat() * width;
    _areaHeight = place.value(kPIPScaleHeightKey).toFloat() * height;
    _areaAngle = place.value(kPIPAngleKey).toDouble() * -kRadiansPerDegree;
    // The smallest size keeps the box's proportions, with the shorter side at kMinimumSide: a 200
    // by 100 box may shrink to twice kMinimumSide by kMinimumSide. It is worked out once and then
    // kept across later bindings until _isCalculatePercent is set again.
    if (_isCalculatePercent && _areaWidth > 0 && _areaHeight > 0) {
        _minSize = _areaWidth < _areaHeight ? QSizeF(kMinimumSide, _areaHeight * kMinimumSide / _areaWidth)
                                            : QSizeF(_areaWidth * kMinimumSide / _areaHeight, kMinimumSide);
        _isCalculatePercent = false;
    }
    // The corners must be current before setNeedAddValue, which measures the margins from them.
    updatePointValue();
    setNeedAddValue();
}

void PIPRotateZoomView::unbind()
{
    _clip.reset();
    _pipArray.clear();
    _isDrawCenter = _isDrawPointAndLine = false;
    // A drag in progress ends here, so a later release writes nothing to the clip.
    _pressed = _isMouseDrag = false;
    _leftAdd = _rightAdd = _topAdd = _bottomAdd = 0;
    update();
    // The margins are zero by now, so a host that reads them sizes the view without any.
    if (_delegate)
        _delegate->needToChangeRotateZoomViewAndSuperViewFrameFrame();
}

QList<std::shared_ptr<PIPClip>> PIPRotateZoomView::otherPIPClips() const
{
    QList<std::shared_ptr<PIPClip>> clips;
    // The list holds weak pointers, so clips deleted since the binding drop out here.
    for (const std::weak_ptr<PIPClip>& other : _pipArray)
        if (auto clip = other.lock())
            clips.append(clip);
    return clips;
}

void PIPRotateZoomView::calculateTimeTotalPIPObject(qint64 time)
{
    _pipArray.clear();
    const CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
    const std::shared_ptr<PIPClip> bound = _clip.lock();
    // Takes at most one clip from each picture-in-picture track, in track order; that order later
    // decides which of two overlapping pictures a click selects.
    for (int index = 0; index < timeline.PIPTrackCount(); ++index) {
        const auto other = std::dynamic_pointer_cast<PIPClip>(timeline.ClipByPosition({TrackType::PIP, index}, time));
        if (other && other != bound)
            _pipArray.append(other);
    }
}

void PIPRotateZoomView::updatePointValue()
{
    for (int handle = 0; handle < HandleCount; ++handle) {
        // Offsets are in half sizes: for a 200 by 100 box the offset (-1, 1) is 100 left of the
        // centre and 50 above it, and is then turned with the box.
        const QPointF offset(kHandleOffsets[handle].x() * _areaWidth / 2, kHandleOffsets[handle].y() * _areaHeight / 2);
        _handles[handle] = turned(_centerPoint + offset, _centerPoint, _areaAngle);
    }
    // The rotation handle keeps a fixed distance from the centre whatever the size of the box, and
    // turns with it.
    _rotatePoint = turned(_centerPoint + QPointF(kRotateHandleDistance, 0), _centerPoint, _areaAngle);
}

// Measured against the picture of the binding, whatever size the preview gives it.
void PIPRotateZoomView::setNeedAddValue()
{
    // Looks at the four corners only, since the edge handles lie between them. The centre must
    // still be without margins, as the binding computes it, or the shift further down would be
    // added twice.
    double minX = _handles[LeftBottom].x(), maxX = minX, minY = _handles[LeftBottom].y(), maxY = minY;
    for (const Handle corner : {LeftTop, RightBottom, TopRight}) {
        minX = std::min(minX, _handles[corner].x());
        maxX = std::max(maxX, _handles[corner].x());
        minY = std::min(minY, _handles[corner].y());
        maxY = std::max(maxY, _handles[corner].y());
    }
    // Less than the rounding of the clip's fractions (kept as floats) is no margin.
    const auto margin = [](double beyond) { return beyond > kMarginTolerance ? float(beyond) : 0.0f; };
    // On a picture 400 wide, a box from -30 to 420 gives a left margin of 30 and a right one of
    // 20.
    _leftAdd = margin(-minX);
    _rightAdd = margin(maxX - _currentPlayerRect.width());
    _topAdd = margin(maxY - _currentPlayerRect.height());
    _bottomAdd = margin(-minY);
    // The view's origin moves out by the left and bottom margins, so the centre shifts by the same
    // amount to stay on the same spot of the picture. The right and top margins lie on the far
    // sides and shift nothing.
    _centerPoint += QPointF(_leftAdd, _bottomAdd);
    updatePointValue();
    update();
    if (_delegate)
        _delegate->needToChangeRotateZoomViewAndSuperViewFrameFrame();
}

// --- hit test ------------------------------------------------------------------------------

bool PIPRotateZoomView::pointInBox(const QPointF& point, const QPointF& centre, const QSizeF& size, double angle)
{
    // Turning the point back by the angle lines the box up with the axes, so a plain half-size
    // test is enough. The extra 0.5 makes the border count: a box 100 wide accepts up to 50.5 from
    // its centre.
    const QPointF local = turned(point, centre, -angle) - centre;
    return std::abs(local.x()) <= size.width() / 2 + 0.5 && std::abs(local.y()) <= size.height() / 2 + 0.5;
}

// Besides naming the part under the point, this sets the cursor and, for a stretch handle, the
// anchor in _tempPt. The rotation handle is tested first, then the stretch handles, then the
// inside, because the first two can lie within the box and would otherwise be taken for a move.
PIPRotateZoomView::DragType PIPRotateZoomView::getCursorTypeFromPoint(const QPointF& point)
{
    DragType type = Outside;
    if (_isDrawPointAndLine) {
        updatePointValue();
        const auto hitHandle = std::find_if(kStretches.begin(), kStretches.end(), [&](const Stretch& s) {
            const QPointF reach(kHandleReach, kHandleReach);
            return QRectF(_handles[s.handle] - reach, _handles[s.handle] + reach).contains(point);
        });
        if (squared(point - _rotatePoint) <= kRotateHandleReach * kRotateHandleReach) {
            type = Rotate;
        } else if (hitHandle != kStretches.end()) {
            type = hitHandle->type;
            // Stored as a position, so the anchor stays put while the handles are recomputed
            // during the drag.
            _tempPt = _handles[hitHandle->anchor];
        } else if (pointInBox(point, _centerPoint, areaSize(), _areaAngle)) {
            type = Move;
        }
    }
    setCursorForType(type);
    return type;
}

void PIPRotateZoomView::setCursorForType(DragType type)
{
    // The stretch arrows turn with the box (the toolkit turns counter-clockwise, as the box does).
    const float degrees = float(_areaAngle / kRadiansPerDegree);
    switch (type) {
    case Outside: setCursor(Qt::ArrowCursor); break;
    case Move: setCursor(VECustomCursor::dragMoveCursor()); break;
    case Rotate: setCursor(VECustomCursor::rotateCursor()); break;
    // Opposite edges, and likewise opposite corners, stretch along the same line and share a
    // cursor.
    case LeftEdge:
    case RightEdge: setCursor(VECustomCursor::leftStretchCursorWithAngle(degrees)); break;
    case TopEdge:
    case BottomEdge: setCursor(VECustomCursor::topStretchCursorWithAngle(degrees)); break;
    case BottomLeftCorner:
    case TopRightCorner: setCursor(VECustomCursor::leftBottomStretchCursorWithAngle(degrees)); break;
    case TopLeftCorner:
    case BottomRightCorner: setCursor(VECustomCursor::leftTopStretchCursorWithAngle(degrees)); break;
    }
}

QPointF PIPRotateZoomView::toOverlay(const QPointF& widgetPoint) const
{
    // Widget coordinates run downwards and the box's upwards: in a view 300 high, widget y 20 is
    // 280 here. The flip depends on the view's current height.
    return {widgetPoint.x(), height() - widgetPoint.y()};
}

QPointF PIPRotateZoomView::toWidget(const QPointF& overlayPoint) const
{
    return {overlayPoint.x(), height() - overlayPoint.y()};
}

// --- pointer -------------------------------------------------------------------------------

void PIPRotateZoomView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !_isDrawPointAndLine)
        return;
    const QPointF pointer = toOverlay(event->position());
    // Fixes the kind of drag until the release; moves with the button down do not test again.
    _dragType = getCursorTypeFromPoint(pointer);
    _pressed = true;
    _isMouseDrag = false;
    // These copies of the centre, size and angle are what boxChangedSincePress and
    // changePIPRotateAndZoom compare with at the release.
    _mouseDownCenterPoint = _centerPoint;
    _mouseDownSize = areaSize();
    _mouseDownAngle = _areaAngle;
    _mouseDownPoint = pointer;
    if (_delegate)
        _delegate->needCheckScrollViewVisibleRect();
    // Uses the _tempPt that the hit test has just set. The first move compares its own squared
    // distance with this one to tell growing from shrinking.
    if (stretchOf(_dragType))
        _distance = squared(pointer - _tempPt);
}

void PIPRotateZoomView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF pointer = toOverlay(event->position());
    // Without a press this is only hovering: the hit test updates the cursor and nothing moves.
    if (!_pressed) {
        if (rect().contains(event->position().toPoint()))
            _dragType = getCursorTypeFromPoint(pointer);
        return;
    }
    // Any move counts as a drag, even one that started outside the box; changePIPRotateAndZoom
    // then finds nothing changed and writes nothing.
    _isMouseDrag = true;
    switch (_dragType) {
    case Outside: break;
    case Move: moveBy(_mouseDownPoint, pointer); break;
    case Rotate: rotateBy(_mouseDownPoint, pointer); break;
    default:
        // A refused step leaves _mouseDownPoint alone, so the next one is measured from the last
        // accepted position.
        if (!stretchTo(pointer, _mouseDownPoint))
            return;
    }
    // Each step works from the previous pointer position, so the box changes by small increments
    // and not from the press.
    _mouseDownPoint = pointer;
    update();
}

void PIPRotateZoomView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !_pressed)
        return;
    _pressed = false;
    // Converted first, while the view still has the frame the event refers to; the calls below may
    // change it.
    const QPointF inPlayerView = mapToParent(event->position());
    if (_isMouseDrag) {
        // The drag is written before the host is asked to set the view up again, which would
        // otherwise read the clip's old position.
        changePIPRotateAndZoom();
        _isMouseDrag = false;
    }
    // Before the host binds the view again, so that it binds the clip now selected.
    if (_dragType == Outside)
        selectAnotherPIPAt(inPlayerView);
    if (_delegate)
        _delegate->reinitRotateZoomViewFrame();
}

void PIPRotateZoomView::leaveEvent(QEvent*)
{
    // During a drag the pointer may leave the view, and the drag's cursor stays.
    if (!_pressed)
        setCursor(Qt::ArrowCursor);
}

// --- dragging ------------------------------------------------------------------------------

void PIPRotateZoomView::moveBy(const QPointF& from, const QPointF& to)
{
    _centerPoint += to - from;
    updatePointValue();
}

void PIPRotateZoomView::rotateBy(const QPointF& from, const QPointF& to)
{
    const QPointF now = to - _centerPoint;
    const QPointF before = from - _centerPoint;
    // Each atan2 lies within half a turn either way, so the difference can reach almost a full
    // turn. From 170 to -170 degrees it is -340, which the correction makes 20.
    double turn = std::atan2(now.y(), now.x()) - std::atan2(before.y(), before.x());
    // The shorter way round, so that crossing the far side of the circle is a small turn.
    if (turn > M_PI)
        turn -= 2 * M_PI;
    else if (turn < -M_PI)
        turn += 2 * M_PI;
    // Adds up without being wrapped, so several turns in one drag are kept.
    _areaAngle += turn;
    updatePointValue();
}

// The pointer's movement along the diagonal from the anchor to the moving corner scales the
// box about the anchor; it grows while the pointer gets farther from the anchor, else shrinks.
bool PIPRotateZoomView::stretchTo(const QPointF& pointer, const QPointF& previous)
{
    // Not null here, because mouseMoveEvent calls this only for the stretch types.
    const Stretch* stretch = stretchOf(_dragType);
    const QPointF anchor = _tempPt;
    const QPointF diagonal = _handles[stretch->moving] - anchor;
    const double length = std::sqrt(squared(diagonal));
    // A box without size has no diagonal to scale along, and the divisions below would fail.
    if (length <= 0)
        return false;
    // Only the amount along the diagonal counts; the direction comes from the distance to the
    // anchor. In a 300 by 400 box the diagonal is 500, so 50 along it changes the width by 30 and
    // the height by 40.
    const double along = std::abs(QPointF::dotProduct(pointer - previous, diagonal / length));
    const double dw = along * _areaWidth / length;
    const double dh = along * _areaHeight / length;
    const double reach = squared(pointer - anchor);
    double factor;
    if (reach <= _distance) {
        // Tested before any member changes, so a refused step leaves box and distance as they
        // were.
        if (!canContinueZoomOut(pointer, anchor, _areaWidth - dw, _areaHeight - dh))
            return false;
        // In the same example the factor is 450 / 500 = 0.9 and the box becomes 270 by 360.
        factor = (length - along) / length;
        _areaWidth -= dw;
        _areaHeight -= dh;
    } else {
        factor = (length + along) / length;
        _areaWidth += dw;
        _areaHeight += dh;
    }
    // The centre is halfway between the anchor and the scaled moving corner, which keeps the
    // anchor fixed at any angle.
    _centerPoint = (anchor + (anchor + diagonal * factor)) / 2;
    updatePointValue();
    // The new distance is what the next step compares with, so reversing the pointer mid-drag
    // switches between growing and shrinking.
    _distance = reach;
    return true;
}

bool PIPRotateZoomView::canContinueZoomOut(const QPointF& pointer, const QPointF& anchor, double width,
                                           double height) const
{
    // Both sides must stay above the minimum. stretchTo asks only when the pointer is no farther
    // away than before, so the second condition admits just an equal distance.
    return (width > _minSize.width() && height > _minSize.height()) || squared(pointer - anchor) >= _distance;
}

// --- writing -------------------------------------------------------------------------------

bool PIPRotateZoomView::boxChangedSincePress() const
{
    return _centerPoint != _mouseDownCenterPoint || areaSize() != _mouseDownSize || _areaAngle != _mouseDownAngle;
}

// The position and angle move by what the drag changed, from what the model holds at the
// playhead; the size scales by the drag's factor. A drag that changed nothing, a clip that is
// gone or a picture without size writes nothing.
QVariantMap PIPRotateZoomView::changePIPRotateAndZoom()
{
    const std::shared_ptr<PIPClip> clip = _clip.lock();
    // Without a delegate the rectangle is empty, and the check below ends the write.
    const QRectF player = _delegate ? _delegate->playerRect() : QRectF();
    if (!clip || player.width() <= 0 || player.height() <= 0 || !boxChangedSincePress() || _mouseDownSize.isEmpty())
        return {};
    const qint64 clipTime = _playerTime - clip->position();
    // Read afresh from the clip, so the drag is applied as a difference to what it holds now.
    const QVariantMap now = clip->getPIPPositionConfigByCurClipTime(clipTime);
    if (now.isEmpty())
        return {};
    // Both centres contain the same margins, so these cancel out. Moving 40 to the right on a
    // picture 400 wide adds 0.1 to X; moving 20 up on one 200 high takes 0.1 from Y, which runs
    // downwards.
    const QPointF moved = _centerPoint - _mouseDownCenterPoint;
    // A box dragged from 200 to 300 wide gives 1.5, so a stored width of 0.4 becomes 0.6.
    const double scale = _areaWidth / _mouseDownSize.width();
    QVariantMap config{
        {kPIPPointXKey, float(now.value(kPIPPointXKey).toFloat() + moved.x() / player.width())},
        {kPIPPointYKey, float(now.value(kPIPPointYKey).toFloat() - moved.y() / player.height())},
        {kPIPScaleWidthKey, float(now.value(kPIPScaleWidthKey).toFloat() * scale)},
        {kPIPScaleHeightKey, float(now.value(kPIPScaleHeightKey).toFloat() * _areaHeight / _mouseDownSize.height())},
        {kPIPAngleKey, float(now.value(kPIPAngleKey).toDouble() - (_areaAngle - _mouseDownAngle) / kRadiansPerDegree)},
    };
    {
        // The inner block limits the undo group's lifetime to this one write.
        const TimelineUndoGroup group;
        clip->setPIPPositionConfig(config, clipTime);
    }
    return config;
}

bool PIPRotateZoomView::selectAnotherPIPAt(const QPointF& point)
{
    // The first hit in track order wins; the remaining clips are not tested.
    for (const std::shared_ptr<PIPClip>& other : otherPIPClips()) {
        if (!exchangeselfPIPToAnotherPIP(*other, _playerTime, _currentPlayerRect, point))
            continue;
        // The old focus is cleared first; the other way round, the new clip would lose its focus
        // again.
        CommonTimeline::defaultCommonTimeline().resetAllFocusClips();
        other->setFocus(true);
        if (_delegate)
            _delegate->needChangeAnotherPIP();
        needFlushTimelineViewOnMainthread();
        return true;
    }
    return false;
}

// `playerRect` and `point` in the player view's coordinates, y downward, where the clip's
// Angle turns the way the coordinates do.
bool PIPRotateZoomView::exchangeselfPIPToAnotherPIP(const PIPClip& other, qint64 time, const QRectF& playerRect,
                                                    const QPointF& point) const
{
    // The clip's configuration is asked for in its own time, counted from its start.
    const QVariantMap place = other.getPIPPositionConfigByCurClipTime(time - other.position());
    // A press on the bound box never switches clips, even where another picture lies under the
    // pointer.
    if (place.isEmpty() || _dragType != Outside)
        return false;
    // X and Y are the picture's centre as fractions of the player: X 0.5 in a player 400 wide that
    // starts at 20 gives 220.
    const QPointF centre(playerRect.x() + place.value(kPIPPointXKey).toFloat() * playerRect.width(),
                         playerRect.y() + place.value(kPIPPointYKey).toFloat() * playerRect.height());
    const QSizeF size(playerRect.width() * place.value(kPIPScaleWidthKey).toFloat(),
                      playerRect.height() * place.value(kPIPScaleHeightKey).toFloat());
    return pointInBox(point, centre, size, place.value(kPIPAngleKey).toDouble() * kRadiansPerDegree);
}

// --- drawing -------------------------------------------------------------------------------

void PIPRotateZoomView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Puts the origin at the bottom left with y upwards, so the stored box points can be drawn
    // without converting each one.
    painter.translate(0, height());
    painter.scale(1, -1);
    // Unit vectors along the turned box's own axes; the second is the first turned a quarter
    // counter-clockwise.
    const QPointF alongX(std::cos(_areaAngle), std::sin(_areaAngle));
    const QPointF alongY(-alongX.y(), alongX.x());
    if (_isDrawCenter) {
        painter.setPen(QPen(kLineColour, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(_centerPoint, kRotateHandleReach, kRotateHandleReach);
        painter.drawLine(_centerPoint - alongX * 5, _centerPoint + alongX * 5);
        painter.drawLine(_centerPoint - alongY * 5, _centerPoint + alongY * 5);
        // The stem towards the rotation handle leaves a gap round the centre mark and runs along
        // the box's own x axis, so it turns with the box.
        painter.drawLine(_centerPoint + alongX * 15, _centerPoint + alongX * 40);
        painter.drawEllipse(_rotatePoint, 3, 3);
    }
    if (_isDrawPointAndLine) {
        painter.setPen(QPen(kLineColour, 2));
        // The corners are listed in order round the box; any other order would draw crossing
        // lines.
        const QPointF outline[] = {_handles[LeftBottom], _handles[LeftTop], _handles[TopRight], _handles[RightBottom]};
        painter.drawPolygon(outline, 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        for (const QPointF& handle : _handles)
            painter.drawEllipse(handle, 4, 4);
    }
}
