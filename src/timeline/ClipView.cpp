// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/ClipView.h"

#include "model/core/GlobalData.h"
#include "model/project/TrackType.h"
#include "model/skins/SlicesManager.h"
#include "timeline/ClipViewDelegate.h"
#include "timeline/DragFlagView.h"
#include "timeline/TimelineSlices.h"
#include "timeline/TransitionView.h"
#include "timeline/ViewTree.h"
#include "timeline/YFlip.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

// Draws one clip of a track and turns pointer input on it into selection, move and trim requests.
// Hovering picks the drag type from the zone under the pointer; a press adjusts the selection,
// each drag step acts on the chosen type, and the release or a cancel resets the state. The view
// never changes the clip itself: moves, trims and selection go to the delegate. During a trim it
// shows a flag box in the track area, whose frame comes from the snapped pointer held within the
// trim limits.
constexpr int kTrimZone = 10;
// A box must be wider than both trim zones together: at 21 pixels one pixel is left between them
// for moving, at 20 there are no trim zones.
constexpr int kNarrowestTrimmableBox = 20;
constexpr int kMinSnapDistance = 10;
constexpr QSize kDefaultThumbSize(64, 48);

QString slicePerFocus(const char* pattern, bool focus)
{
    return QString::fromLatin1(pattern).arg(focus ? QStringLiteral("focus") : QStringLiteral("normal"));
}

// The part (0, 0, width, height) of a picture, measured from its bottom left as the marks and
// thumbnails are cut, in the picture's own top-down coordinates.
QRectF bottomLeftPart(const QPixmap& picture, qreal width, qreal height)
{
    // From a picture 48 tall, a part 40 tall starts at y 8, so the crop takes pixels off the top
    // and the right.
    return YFlip::rect(QRectF(0, 0, width, height), picture.deviceIndependentSize().height());
}

// `part` of the picture scaled for its device pixel ratio.
QRectF inPixels(const QPixmap& picture, const QRectF& part)
{
    // The painter takes source rectangles in the pixmap's real pixels: at ratio 2 a part of 64 by
    // 48 becomes 128 by 96.
    const qreal ratio = picture.devicePixelRatio();
    return QRectF(part.topLeft() * ratio, part.size() * ratio);
}

}  // namespace

ClipView::ClipView(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends moves only while a button is held, and the hover that picks the
    // drag type would not arrive.
    setMouseTracking(true);
    // A click has to bring keyboard focus here, or the delete keys would not reach
    // keyPressEvent().
    setFocusPolicy(Qt::ClickFocus);
}

ClipView::~ClipView()
{
    // The flag is a child of the track area, not of this view, so Qt would not delete it along
    // with the view in the middle of a trim.
    delete _dragTrimmingView.data();
}

// This is the clip's selection flag, apart from Qt's keyboard focus, and the name hides
// QWidget::setFocus(). It only repaints; the delegate is not told.
void ClipView::setFocus(bool focus)
{
    if (focus == _focus)
        return;
    _focus = focus;
    update();
}

void ClipView::setClipType(ClipType type)
{
    if (type == _clipType)
        return;
    _clipType = type;
    update();
}

void ClipView::setTrackType(TrackType type)
{
    if (type == _trackType)
        return;
    _trackType = type;
    update();
}

void ClipView::setImgThumb(const QPixmap& thumbnail)
{
    // The keys match when both pixmaps share the same data, so no pixels are compared; an equal
    // picture loaded separately counts as new.
    if (thumbnail.cacheKey() == _imgThumb.cacheKey())
        return;
    _imgThumb = thumbnail;
    update();
}

void ClipView::setStrName(const QString& name)
{
    if (name == _strName)
        return;
    _strName = name;
    update();
}

void ClipView::setMotionFlag(bool flag)
{
    if (flag == _motionFlag)
        return;
    _motionFlag = flag;
    update();
}

bool ClipView::canOperation() const
{
    // A view without a delegate accepts keys and clicks.
    return !_delegate || _delegate->isAcceptKeyDown();
}

QRect ClipView::acceptLeftTrimArea() const
{
    // The empty rectangle of a narrow box contains no point, so hovering there falls through to a
    // move.
    return width() > kNarrowestTrimmableBox ? QRect(0, 0, kTrimZone, height()) : QRect();
}

QRect ClipView::acceptRightTrimArea() const
{
    return width() > kNarrowestTrimmableBox ? QRect(width() - kTrimZone, 0, kTrimZone, height()) : QRect();
}

// ---- slices -------------------------------------------------------------------------------

QString ClipView::backgroundImageName() const
{
    switch (_clipType) {
    case ClipType::Video:
    case ClipType::Image: return slicePerFocus(canDetachAudio() ? "timeline_video_%1" : "timeline_photo_%1", _focus);
    case ClipType::Audio: return slicePerFocus("timeline_audio_%1", _focus);
    case ClipType::Record: return slicePerFocus("timeline_record_%1", _focus);
    case ClipType::Music: return slicePerFocus("timeline_music_%1", _focus);
    case ClipType::Effect: return slicePerFocus("timeline_effect_%1", _focus);
    case ClipType::Title: return slicePerFocus("timeline_title_%1", _focus);
    case ClipType::PIPVideo:
    case ClipType::PIPImage: return slicePerFocus("timeline_pip_%1", _focus);
    }
    return {};
}

QString ClipView::focusBorderImageName() const
{
    switch (_clipType) {
    case ClipType::Audio:
    case ClipType::Record:
    case ClipType::Music:
    case ClipType::Effect:
    case ClipType::Title: return QStringLiteral("timeline-otherclip-focus");
    case ClipType::Video:
    case ClipType::Image: return QStringLiteral("timeline-vclip-focus");
    case ClipType::PIPVideo:
    case ClipType::PIPImage: return QStringLiteral("timeline-pipclip-focus");
    }
    return {};
}

QString ClipView::ThumbMarkImage() const
{
    return _trackType == TrackType::PIP ? QStringLiteral("pip_clipthumb_mark") : QStringLiteral("video_clipthumb_mark");
}

QString ClipView::motionFlagImage()
{
    return QStringLiteral("timeline-motionflag");
}

QSize ClipView::thumbSize() const
{
    // Without a picture the size is zero, although drawBody() then skips the thumbnail and never
    // asks.
    if (_imgThumb.isNull())
        return {0, 0};
    const QSize mark = SlicesManager::defaultManager()
                           .sliceNamed(ThumbMarkImage(), TimelineSlices::configuration())
                           .deviceIndependentSize()
                           .toSize();
    // The frame mark's size decides the thumbnail's, so both cover the same box; 64 by 48 stands
    // in when the mark has no size.
    return mark.isEmpty() ? kDefaultThumbSize : mark;
}

QColor ClipView::titleAttribute() const
{
    if (_focus)
        return Qt::white;
    const bool brand1 = g_dicAppSetting.value(QStringLiteral("BrandType")).toInt() == 1;
    // The name of an unselected clip is white at 90 or 40 percent opacity, depending on the
    // setting.
    return QColor::fromRgbF(1.0, 1.0, 1.0, brand1 ? 0.9 : 0.4);
}

bool ClipView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
        // The flag keeps a view from being listed twice, however many events it gets before
        // takeTouchedViews() empties the list.
        if (!_touched)
            s_touched.append(this);
        _touched = true;
        break;
    default: break;
    }
    return QWidget::event(event);
}

QList<ClipView*> ClipView::takeTouchedViews()
{
    QList<ClipView*> views;
    for (const QPointer<ClipView>& view : std::as_const(s_touched)) {
        // Views deleted since they were listed have become null and are skipped.
        if (view) {
            // Clearing the flag lets the next mouse event list the view again.
            view->_touched = false;
            views.append(view.data());
        }
    }
    s_touched.clear();
    return views;
}

// ---- drawing ------------------------------------------------------------------------------

void ClipView::paintEvent(QPaintEvent* event)
{
    // While the clip's own edge is trimmed, the flag draws the body; painting it here too would
    // show the old length beneath.
    if (isBodyTrimmed())
        return;
    QPainter painter(this);
    drawBody(painter, size(), event->rect());
}

bool ClipView::isBodyTrimmed() const
{
    // A transition's trim leaves the clip's length alone, so the view goes on drawing itself.
    return _dragTrimmingView && (_dragType == LeftTrim || _dragType == RightTrim);
}

// Lays everything out from `size` instead of the widget's own, so the body can be painted at a
// length the view does not have.
void ClipView::drawBody(QPainter& painter, const QSize& size, const QRect& exposed)
{
    const QRect box(QPoint(), size);
    const int narrowLimit = TimelineSlices::narrowLimit(_trackType);
    TimelineSlices::drawBox(painter, backgroundImageName(), box, exposed, narrowLimit);
    // The selection border is drawn over the background, and left out while the clip is dragged.
    if (_focus && !_isMouseDragging)
        TimelineSlices::drawBox(painter, focusBorderImageName(), box, exposed, narrowLimit);

    if (_imgThumb.isNull()) {
        // In a view 60 tall the name's box stands 18 pixels above the bottom: half of the 40 left
        // over, less 2.
        drawName(painter, size, 4, static_cast<int>((size.height() - 20) * 0.5 - 2), 20);
        return;
    }
    const int x = thumbnailLeftInset();
    const QSize thumb = thumbSize();
    const int y = static_cast<int>((size.height() - thumb.height()) * 0.5);
    // What is left after the inset, the transition's room and a margin of 4. With an inset of 4
    // and no transition, a view 50 wide shows 42 pixels of a 64-pixel thumbnail.
    const int drawnWidth = std::min(thumb.width(), size.width() - x - transitionReserve() - 4);
    if (drawnWidth > 0)
        drawThumbnail(painter, size.height(), QRect(x, y, thumb.width(), thumb.height()), drawnWidth);
    // When no width was left for the thumbnail the value can be negative; zero keeps it from
    // pulling the name to the left.
    drawName(painter, size, x + std::max(drawnWidth, 0) + 4, static_cast<int>(y + (thumb.height() - 20) * 0.5), 20);
}

// The thumbnail is cropped on the right, never scaled, in a box measured from the bottom left;
// its frame mark, the sound mark and the motion mark stand on the box's bottom right.
void ClipView::drawThumbnail(QPainter& painter, int viewHeight, const QRect& box, int drawnWidth)
{
    const QRect target = YFlip::rect(QRect(box.x(), box.y(), drawnWidth, box.height()), viewHeight);
    painter.drawPixmap(target, _imgThumb, inPixels(_imgThumb, bottomLeftPart(_imgThumb, drawnWidth, box.height())));
    const QPixmap mark = TimelineSlices::slice(painter, ThumbMarkImage());
    if (!mark.isNull())
        painter.drawPixmap(target, mark, inPixels(mark, bottomLeftPart(mark, drawnWidth, box.height())));

    if (canDetachAudio()) {
        const bool mute = _delegate && _delegate->isVideoClipMute(this);
        const QPixmap sound = TimelineSlices::slice(painter, mute ? QStringLiteral("timeline_silence_sound")
                                                                  : QStringLiteral("timeline_attackaudio_mark"));
        if (!sound.isNull()) {
            const QSize size = sound.deviceIndependentSize().toSize();
            const int markWidth = std::min(drawnWidth, size.width());
            // Placed by its right end, so the mark follows the crop of the thumbnail instead of
            // its full width.
            const QRect place(box.x() + drawnWidth - markWidth, box.y(), markWidth, size.height());
            painter.drawPixmap(YFlip::rect(place, viewHeight), sound);
        }
    }
    if (_motionFlag) {
        const QPixmap motion = TimelineSlices::slice(painter, motionFlagImage());
        if (!motion.isNull()) {
            const QSize size = motion.deviceIndependentSize().toSize();
            // In a box narrower than the mark, the matching source part below crops it instead of
            // squeezing it.
            const int markWidth = std::max(0, std::min(drawnWidth, size.width()));
            const QRect place(box.x() + drawnWidth - markWidth, box.y(), markWidth, size.height());
            painter.drawPixmap(YFlip::rect(place, viewHeight), motion,
                               inPixels(motion, bottomLeftPart(motion, markWidth, size.height())));
        }
    }
}

// The name in an 11-pixel font, elided at the tail, in a box 20 pixels tall whose bottom is
// `boxY` above the view's bottom edge; nothing when no width is left for it.
void ClipView::drawName(QPainter& painter, const QSize& size, int textX, int boxY, int boxHeight)
{
    const int textWidth = size.width() - textX - transitionReserve() - 4;
    if (textWidth <= 0 || _strName.isEmpty())
        return;
    QFont font = this->font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(titleAttribute());
    const QRect place = YFlip::rect(QRect(textX, boxY, textWidth, boxHeight), size.height());
    // Measured in the font set on the painter, or the shortened text would not fit the width it
    // was cut for.
    const QString text = QFontMetrics(font).elidedText(_strName, Qt::ElideRight, textWidth);
    painter.drawText(place, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

// ---- mouse and keys -----------------------------------------------------------------------

void ClipView::mouseMovedAction(const QPoint& point)
{
    // Only a selected clip can be trimmed or moved by its zones. On others the type is cleared,
    // and the first drag step turns that into a move.
    if (!(_focus && rect().contains(point))) {
        _dragType = NoDrag;
        return;
    }
    if (acceptLeftTrimArea().contains(point))
        _dragType = LeftTrim;
    else if (acceptRightTrimArea().contains(point))
        _dragType = RightTrim;
    else
        _dragType = MoveDrag;
    // The type stored here is what a following drag acts on; the drag steps do not look at the
    // zones again.
    updateCursor();
}

bool ClipView::mouseDownAction(const QPoint& point, int clickCount, Qt::KeyboardModifiers modifiers)
{
    _isMouseDownToChageFocus = false;
    if (!rect().contains(point))
        return false;
    _isMouseDown = true;
    _isMouseDragging = false;
    // A double click first makes this the only selected clip, because the edit request names no
    // clip.
    if (clickCount >= 2) {
        if (_delegate) {
            _delegate->resetAllFocusClipViews();
            _delegate->setViewNotResetPreFocusViews(this, true);
            _delegate->editSelectedClip();
        }
    } else if (modifiers & Qt::ControlModifier) {
        // The delegate is passed only the view, so the modifier flags have to be set on it before
        // the call. They last until the release, where they keep a modified click from counting as
        // a plain one.
        _isShiftKeyDown = false;
        _isCommondKeyDown = true;
        if (_delegate)
            _delegate->setFocusView(this);
    } else if (modifiers & Qt::ShiftModifier) {
        _isShiftKeyDown = true;
        _isCommondKeyDown = false;
        if (_delegate)
            _delegate->setFocusView(this);
    } else {
        _isShiftKeyDown = false;
        _isCommondKeyDown = false;
        _mouseDownPoint = point;
        if (!_focus) {
            // The clip joins the selection at once, but the others stay selected until the gesture
            // shows what it is: the first move step or the release then leaves only this clip.
            _isMouseDownToChageFocus = true;
            if (_delegate)
                _delegate->setViewNotResetPreFocusViews(this, true);
        }
    }
    return true;
}

void ClipView::mouseDraggedAction(const QPoint& point)
{
    _curMousePoint = point;
    const auto focusOnlyThis = [this] {
        if (_delegate) {
            _delegate->resetAllFocusClipViews();
            _delegate->setViewNotResetPreFocusViews(this, true);
        }
    };
    switch (_dragType) {
    case NoDrag:
        if (!canAcceptClipMoveAtPoint(point))
            return;
        // The drag began on a clip that hovering gave no type, such as an unselected one, so it
        // alone is moved.
        focusOnlyThis();
        _dragType = MoveDrag;
        [[fallthrough]];
    case MoveDrag:
        // Holds for the first step only. A clip that was already selected at the press skips this,
        // so the whole selection moves together.
        if (_isMouseDownToChageFocus) {
            focusOnlyThis();
            _isMouseDownToChageFocus = false;
        }
        if (_delegate)
            _delegate->clipViewsMoving();
        break;
    case TransitionLeftTrim:
    case TransitionRightTrim:
        if (TransitionView* transition = transitionView())
            transition->setIsTrimming(true);
        if (_delegate)
            _delegate->setTransFocusOfIndexClip(_clipIndex);
        clipViewTrimming();
        break;
    case LeftTrim:
    case RightTrim:
        // A trim works on one clip, so any others lose their selection, even when several were
        // selected at the press.
        focusOnlyThis();
        clipViewTrimming();
        break;
    default: return;
    }
    // Set only when a step was carried out; after an early return the release still counts as a
    // click.
    _isMouseDragging = true;
}

// The release ends the gesture: a trim is handed to the controller, and a plain click on a
// selected clip that did not drag keeps only this clip selected.
void ClipView::mouseUpAction(const QPoint&)
{
    _isMouseDown = false;
    // The flag exists only once a trim step ran, so a press in a trim zone without a drag goes on
    // to the click handling below.
    if (_dragTrimmingView) {
        ViewTree::discard(_dragTrimmingView);
        // Cleared before the controller is told, so that a repaint during the call draws the body
        // again. The drag type is reset only afterwards and still names the trimmed edge during
        // the call.
        _dragTrimmingView = nullptr;
        if (_delegate)
            _delegate->clipViewTrimmingDidEnded(this);
        _dragType = NoDrag;
        if (TransitionView* transition = transitionView())
            transition->setIsTrimming(false);
    }
    // The clip is already selected by now, also when this very press selected it; a drag or a
    // modifier key leaves the selection as it is.
    if (!_isMouseDragging && _focus && !_isShiftKeyDown && !_isCommondKeyDown) {
        _isMouseDownToChageFocus = false;
        if (_delegate)
            _delegate->setFocusView(this);
    }
    _isShiftKeyDown = false;
    _isCommondKeyDown = false;
    _isMouseDragging = false;
    update();
}

// Drops the gesture with the same resets as a release, but without a call to the delegate: no trim
// is applied and the selection stays as the press left it.
void ClipView::cancelMouseAction()
{
    _isMouseDown = false;
    if (_dragTrimmingView) {
        ViewTree::discard(_dragTrimmingView);
        _dragTrimmingView = nullptr;
    }
    _dragType = NoDrag;
    if (TransitionView* transition = transitionView())
        transition->setIsTrimming(false);
    _isShiftKeyDown = false;
    _isCommondKeyDown = false;
    _isMouseDragging = false;
    _isMouseDownToChageFocus = false;
    update();
}

void ClipView::mousePressEvent(QMouseEvent* event)
{
    // Left presses belong to the track area's gesture; the context click is ours.
    if (event->button() == Qt::RightButton && canOperation())
        event->accept();
    else
        event->ignore();
}

void ClipView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && canOperation())
        rightMouseUp(event->position().toPoint(), event->globalPosition().toPoint());
    else
        event->ignore();
}

void ClipView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // With a button held, the move is ignored and passes to the parent widgets, where the drag is
    // followed.
    if (event->buttons() == Qt::NoButton && canOperation() && rect().contains(point) && _delegate)
        _delegate->mouseMovedOnClipView(this, point);
    else
        event->ignore();
}

void ClipView::keyPressEvent(QKeyEvent* event)
{
    const bool deleteKey = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    // When keys are accepted, both delete keys end here even without a delegate; other keys take
    // Qt's usual way.
    if (deleteKey && canOperation()) {
        if (_delegate)
            _delegate->deleteFocusClips();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ClipView::rightMouseUp(const QPoint&, const QPoint& screenPoint)
{
    // A right click on a clip that is already selected keeps the whole selection, so the menu can
    // apply to all of it.
    if (!_focus && _delegate) {
        _delegate->resetAllFocusClipViews();
        _delegate->setViewNotResetPreFocusViews(this, true);
        _delegate->clipViewsFocused(this);
    }
    popUpMenu(screenPoint);
}

void ClipView::popUpMenu(const QPoint& screenPoint)
{
    if (_delegate)
        _delegate->menuForClipView(this, screenPoint);
}

// ---- cursors ------------------------------------------------------------------------------

void ClipView::updateCursor()
{
    switch (_dragType) {
    case NoDrag: setCursor(Qt::ArrowCursor); break;
    case MoveDrag: setTrimCursor(QStringLiteral("timeline-dragmove")); break;
    case LeftTrim:
    case TransitionLeftTrim: setTrimCursor(QStringLiteral("timeline-lefttrim")); break;
    case RightTrim:
    case TransitionRightTrim: setTrimCursor(QStringLiteral("timeline-right")); break;
    default: setTrimCursor(QString()); break;
    }
}

void ClipView::setTrimCursor(const QString& slice)
{
    setCursor(TimelineSlices::cursor(slice));
}

// ---- trimming -----------------------------------------------------------------------------

bool ClipView::canAcceptClipMoveAtPoint(const QPoint&) const
{
    return true;
}

void ClipView::clipViewTrimming()
{
    // Must come first: the frame is worked out from the pointer position that this snaps.
    sortCurrentDraggingPoint();
    const QRect flagRect = leftOrRightTrimRect();
    if (!_dragTrimmingView) {
        // The flag stands in the track area, above the rows.
        QWidget* row = parentWidget();
        // Made on the first step and reused until the release or a cancel. Its parent is the row's
        // parent, so it can reach beyond the row's own box.
        _dragTrimmingView = new DragFlagView(row ? row->parentWidget() : nullptr);
        _dragTrimmingView->setDragFlagType(DragFlagView::TrimFlag);
        _dragTrimmingView->setTrackType(_trackType);
        // A clip's own edge: the flag draws the body at its new length, the view nothing.
        if (_dragType == LeftTrim || _dragType == RightTrim) {
            _dragTrimmingView->setBody(this);
            update();
        }
        // Without a parent the flag would open as a window of its own, so it stays hidden.
        if (_dragTrimmingView->parentWidget())
            _dragTrimmingView->show();
    }
    _dragTrimmingView->setGeometry(flagRect);
    _dragTrimmingView->raise();
    if (_delegate) {
        // The player is shown the edge being dragged: the flag's x for a left trim, x plus width
        // for a right one.
        const bool rightEdge = _dragType == RightTrim || _dragType == TransitionRightTrim;
        if (const std::optional<qint64> time =
                trimmedEdgeTime(_dragTrimmingView->x() + (rightEdge ? _dragTrimmingView->width() : 0)))
            _delegate->clipViewTrimmingToSeekPlayer(*time);
    }
}

// The time of the flag's edge at pixel `edge`: the trim's own where the flag stands on it, so
// that the drag shows the very frame the trim shows once released (the ruler's time of that
// pixel may be a frame or more off it); at a limit, where the flag stopped.
std::optional<qint64> ClipView::trimmedEdgeTime(int edge) const
{
    // When the delegate gives no pixel, the comparison is false and the edge's own time is asked
    // for.
    if (_delegate->timeToPixel(_curTrimmingTime) == edge)
        return _curTrimmingTime;
    return _delegate->timeOfClipView(nullptr, edge);
}

bool ClipView::takeTrimmingTime(ClipView* view)
{
    if (!_delegate)
        return false;
    // The pointer is measured within this view; adding x() puts it in the coordinates of the row,
    // in which the clips' edges are compared too.
    const std::optional<qint64> time = _delegate->timeOfClipView(view, _curMousePoint.x() + x());
    // Without an answer, the time of the last step is kept.
    if (time)
        _curTrimmingTime = *time;
    return time.has_value();
}

// Puts the dragged edge on the nearest edge of another clip within `distance` (left edges
// before right edges, in list order) and takes that clip's time.
bool ClipView::snapToEdges(const QList<ClipView*>& views, int distance, bool otherTracksOnly)
{
    const int edge = x() + _curMousePoint.x();
    for (ClipView* other : views) {
        // A transition's trim passes true here and leaves out main-track clips, including the
        // neighbours it joins.
        if (!other || other == this || (otherTracksOnly && other->trackType() == TrackType::Video))
            continue;
        for (const int otherEdge : {other->x(), other->x() + other->width()}) {
            if (std::abs(otherEdge - edge) <= distance) {
                // Turned back to this view's coordinates: an edge at 212 with this clip at x 100
                // gives 112. The search ends at the first edge within reach.
                _curMousePoint.setX(otherEdge - x());
                takeTrimmingTime(other);
                return true;
            }
        }
    }
    return false;
}

// The dragged edge lands on another clip's edge within reach (at least 10 pixels), else on the
// time grid, or, for a clip's end near where it was, exactly on its own end.
void ClipView::sortCurrentDraggingPoint()
{
    if (!_delegate)
        return;
    // The shortest allowed trim widens the reach when it is over 10 pixels: 25 gives 25, 4 gives
    // 10.
    const int distance = std::max(kMinSnapDistance, _delegate->minTrimmingOffsetDistance().value_or(0));
    const std::optional<QList<ClipView*>> views = _delegate->allClipViews();
    if (!views)
        return;
    const auto toTimeGrid = [this] {
        if (!takeTrimmingTime(nullptr))
            return;
        // The time is turned back into a pixel, so the edge stands where that time is drawn and
        // not where the pointer happens to be.
        if (const std::optional<int> pixel = _delegate->timeToPixel(_curTrimmingTime))
            _curMousePoint.setX(*pixel - x());
    };
    if (_dragType == LeftTrim || _dragType == RightTrim) {
        if (snapToEdges(*views, distance, false))
            return;
        // With a width of 200 and a reach of 10, a pointer at 215 goes to the grid, while one at
        // 205 is put on 200 and takes the clip's own end time.
        if (std::abs(width() - _curMousePoint.x()) >= distance) {
            toTimeGrid();
        } else {
            _curMousePoint.setX(width());
            takeTrimmingTime(this);
        }
    } else if (_dragType == TransitionLeftTrim || _dragType == TransitionRightTrim) {
        const int transitionX = transitionView() ? transitionView()->x() : 0;
        if (snapToEdges(*views, distance, true))
            return;
        if (std::abs(width() - (_curMousePoint.x() - transitionX)) < distance)
            _curMousePoint.setX(width() + transitionX);
        toTimeGrid();
    }
}

// How far the dragged edge moved, held within the clip's (or transition's) limits; at a limit
// the flag shows the disabled-trim cursor.
int ClipView::leftOrRightTrimDistance()
{
    const int minimum = _delegate ? _delegate->minTrimmingOffsetDistance().value_or(0) : 0;
    const TransitionView* transition = transitionView();
    const int growth = transition ? transition->maxRigthTrimPixel() : 0;
    const int transitionX = transition ? transition->x() : 0;
    const int transitionWidth = transition ? transition->width() : 0;
    const int pointX = _curMousePoint.x();
    int value = 0;
    int lowest = 0;
    int highest = 0;
    switch (_dragType) {
    case LeftTrim:
        // Positive values shorten the clip. With a width of 200, a minimum of 20 and a left limit
        // of -50, the range is -50 to 180, so a pointer at 190 gives 180.
        value = pointX;
        lowest = _minLeftTrimPixel;
        highest = width() - minimum;
        break;
    case RightTrim:
        // Here positive values lengthen the clip: at width 200 and minimum 20, the lowest is -180,
        // which leaves 20 pixels.
        value = pointX - width();
        lowest = minimum - width();
        highest = _maxRigthTrimPixel;
        break;
    case TransitionLeftTrim:
        value = pointX - transitionX;
        // A transition can grow by the same number of pixels at either edge, hence the negated
        // value here and the plain one for the right edge.
        lowest = -growth;
        highest = transitionWidth - minimum;
        break;
    case TransitionRightTrim:
        value = pointX - width();
        lowest = minimum - transitionWidth;
        highest = growth;
        break;
    default: return 0;
    }
    // Both limits themselves count as within range and keep the normal trim cursor.
    if (value >= lowest && value <= highest) {
        updateCursor();
        return value;
    }
    value = value < lowest ? lowest : highest;
    // On the first step the flag has not been made yet, so a drag that starts at a limit shows the
    // normal cursor until the next step.
    if (_dragTrimmingView)
        setTrimCursor(QStringLiteral("timeline-disabletrim"));
    else
        updateCursor();
    return value;
}

// The flag's frame in the track area: the clip's (or transition's) frame with the dragged edge
// moved by the trim distance, worked out from the box's bottom left.
QRect ClipView::leftOrRightTrimRect()
{
    const int distance = leftOrRightTrimDistance();
    const int boxWidth = width();
    const int boxHeight = height();
    const TransitionView* transition = transitionView();
    // The transition lies inside this clip's view, so it is flipped by the clip's height.
    const QRect transitionFrame = transition ? YFlip::rect(transition->geometry(), boxHeight) : QRect();
    QRect local(0, 0, boxWidth, boxHeight);
    switch (_dragType) {
    // The right edge stays put: a distance of 30 on 200 pixels gives x 30 and width 170, and -30
    // gives x -30 and width 230.
    case LeftTrim: local = QRect(distance, 0, boxWidth - distance, boxHeight); break;
    case RightTrim: local = QRect(0, 0, boxWidth + distance, boxHeight); break;
    case TransitionLeftTrim:
        local = QRect(transitionFrame.x() + distance, transitionFrame.y(), transitionFrame.width() - distance,
                      transitionFrame.height());
        break;
    case TransitionRightTrim:
        local = QRect(transitionFrame.x(), transitionFrame.y(), transitionFrame.width() + distance, boxHeight);
        break;
    default: break;
    }
    // The view's position is relative to its row but the flag stands in the track area, so the
    // row's y is added.
    const int rowY = parentWidget() ? parentWidget()->y() : 0;
    return YFlip::rect(local, boxHeight).translated(x(), y() + rowY);
}
