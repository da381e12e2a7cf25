// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/PIPOverlayHost.h"

#include "model/clips/CommonClip.h"
#include "model/core/GlobalData.h"
#include "model/project/CommonTimeline.h"
#include "player/MyPlayer.h"
#include "player/PlayerBackgroundView.h"
#include "player/PlayerViewController.h"
#include "shell/MainWindowState.h"
#include "timeline/TimelineViewController.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

bool isPIPClip(const CommonClip& clip)
{
    return clip.clipType() == ClipType::PIPVideo || clip.clipType() == ClipType::PIPImage;
}

}  // namespace

// Both ends of the clip count: one at 2000 lasting 3000 is wanted from 2000 up to and including
// 5000.
bool PIPOverlayHost::isWanted(const Situation& situation)
{
    return situation.previewHoldsTimeline && !situation.playing && situation.pipClipSelected
           && situation.clipPosition <= situation.current
           && situation.current <= situation.clipPosition + situation.clipDuration;
}

// Each side gets the larger of its present margin and its room, and the result is never narrower
// than the bounds. With bounds 800 x 450, a picture 600 wide and room 150, 20, 40, 30 (left, top,
// right, bottom), the margin is 100, the width 600 + 150 + 100 = 850 and the height 450 + 50 + 15
// = 515. Without room above or below the height stays as it is.
QSize PIPOverlayHost::grownArea(const QSize& bounds, int pictureWidth, const QMargins& room)
{
    const double margin = (bounds.width() - pictureWidth) * 0.5;
    const double width = pictureWidth + std::max(margin, double(room.left())) + std::max(margin, double(room.right()));
    const int vertical = room.top() + room.bottom();
    return {int(std::max(width, double(bounds.width()))), bounds.height() + vertical + (vertical ? kScrollerRoom : 0)};
}

// A picture at x 100 with a left room of 150 moves 50 to the right; at x 200 it stays. The move
// down does not depend on where the picture is.
QPoint PIPOverlayHost::pictureShift(const QRectF& picture, const QMargins& room)
{
    const int shiftX = picture.x() < room.left() ? int(room.left() - picture.x()) : 0;
    return {shiftX, room.top()};
}

QRect PIPOverlayHost::overlayFrame(const QRectF& picture, const QMargins& room)
{
    return QRectF(picture.x() - room.left(), picture.y() - room.top(), picture.width() + room.left() + room.right(),
                  picture.height() + room.top() + room.bottom())
        .toRect();
}

PIPOverlayHost::PIPOverlayHost(PlayerViewController& preview, TimelineViewController& timeline, MainWindowState& window)
    : _preview(preview), _timeline(timeline), _window(window)
{
}

PIPOverlayHost::~PIPOverlayHost() = default;

// Leaving full mode only clears the flag; the overlay returns with the next request to add it.
void PIPOverlayHost::setFullMode(bool full)
{
    _fullMode = full;
    if (full)
        removePIPRotateZoomViewFromMainWndPlayer();
}

qint64 PIPOverlayHost::currentPosition() const
{
    return _timeline.playerSync().currentVernierTime();
}

QSize PIPOverlayHost::scrollBounds() const
{
    return _preview.playerScrollView()->viewport()->size();
}

// Takes a snapshot of the preview, the selection and the playhead, then adds or removes the
// overlay by it. Without a selected clip the position and duration stay 0 and the overlay is
// removed.
void PIPOverlayHost::checkIsNeedToAddPIP()
{
    const std::shared_ptr<CommonClip> clip = CommonTimeline::defaultCommonTimeline().selectedClip();
    Situation situation;
    situation.previewHoldsTimeline = _preview.currentPlayResourceType() == StreamKind::Timeline;
    situation.playing = _preview.player()->isPlay();
    situation.pipClipSelected = clip && isPIPClip(*clip);
    if (clip) {
        situation.clipPosition = clip->position();
        situation.clipDuration = clip->duration();
    }
    situation.current = currentPosition();
    if (isWanted(situation))
        addPIPRotateZoomViewToMainWndPlayer(situation.current);
    else
        removePIPRotateZoomViewFromMainWndPlayer();
}

// Also serves to place an existing overlay again: the maker runs only when there is none. When a
// guard stops it, an overlay already there is left untouched.
void PIPOverlayHost::addPIPRotateZoomViewToMainWndPlayer(qint64 position)
{
    if (_fullMode || !_window.canOperationTimeline() || !_maker)
        return;
    const QRectF picture = _preview.playerFrameRect();
    if (!_overlay) {
        _overlay = _maker(*this);
        if (!_overlay)
            return;
        _overlay->view()->setParent(_preview.playerView());
        // setParent() hides a widget, so it has to be shown again.
        _overlay->view()->show();
    }
    _overlay->view()->setGeometry(picture.toRect());
    _overlay->view()->raise();
    _overlay->setMainWndPIPParamFromPlayerCurrentTime(position, picture);
}

// Dropping the overlay deletes its view too, and the player area then goes back to the scroll
// view's size, undoing any growth. Without an overlay the preview is not resized.
void PIPOverlayHost::removePIPRotateZoomViewFromMainWndPlayer()
{
    if (!_overlay)
        return;
    _overlay.reset();
    _preview.changePlayerViewFrame(scrollBounds());
}

// The preview fits its picture to its new size itself (each fit moves the model's render
// size, so it is not done twice); the overlay follows.
void PIPOverlayHost::playerAreaChanged()
{
    if (!_overlay)
        return;
    // A provisional frame centred in the player view; the call below replaces it with the
    // picture's own rectangle unless one of its guards stops it.
    QRect frame(0, 0, g_PreviewVideoWidth, g_PreviewVideoHeight);
    frame.moveCenter(_preview.playerView()->rect().center());
    _overlay->view()->setGeometry(frame);
    addPIPRotateZoomViewToMainWndPlayer(currentPosition());
}

QRectF PIPOverlayHost::playerRect() const
{
    return _preview.playerFrameRect();
}

void PIPOverlayHost::reinitRotateZoomViewFrame()
{
    addPIPRotateZoomViewToMainWndPlayer(currentPosition());
}

void PIPOverlayHost::needChangeAnotherPIP()
{
    _timeline.reloadOnlyClipsFromTimeline();
}

// Records where the scroll view stands relative to the picture's corner. It has to run before the
// player area grows, because setMainPlayerSrollViewScrollerPosition() restores the view from these
// values.
void PIPOverlayHost::needCheckScrollViewVisibleRect()
{
    const QScrollArea& scroll = *_preview.playerScrollView();
    const QPointF visible(scroll.horizontalScrollBar()->value(), scroll.verticalScrollBar()->value());
    _distance = visible - _preview.playerFrameRect().topLeft();
    _verticalIsVisible = scroll.verticalScrollBar()->isVisible();
    _horizontalVisible = scroll.horizontalScrollBar()->isVisible();
}

void PIPOverlayHost::setMainPlayerSrollViewScrollerPosition()
{
    QScrollArea& scroll = *_preview.playerScrollView();
    // Scrolled to 0, 0 with the picture at 100, 0, the distance is -100, 0; once the picture has
    // moved to 150, 20 the target is 50, 20, which leaves the picture at the same place on the
    // pane.
    QPointF target = _preview.playerFrameRect().topLeft() + _distance;
    // A vertical scroller that has appeared since the recording adds its allowance to the target.
    if (!_verticalIsVisible && scroll.verticalScrollBar()->isVisible())
        target.ry() += kScrollerRoom;
    scroll.horizontalScrollBar()->setValue(int(target.x()));
    scroll.verticalScrollBar()->setValue(int(target.y()));
}

// The player area grows around the picture so that the turned box fits; the overlay then
// covers the picture and the room, on top of the player view.
void PIPOverlayHost::needToChangeRotateZoomViewAndSuperViewFrameFrame()
{
    if (!_overlay || !_overlay->view()->parentWidget())
        return;
    // The order matters from here on: growing the area and shifting the picture both change the
    // picture's rectangle, so it is read again after each step and not kept in a variable.
    const QMargins room = _overlay->extraRoom();
    // The picture's own width: the preview fits it to its pane, so it is seldom the size the
    // box's margins would be measured against otherwise.
    const int pictureWidth = int(std::ceil(_preview.playerFrameRect().width()));
    _preview.changePlayerViewFrame(grownArea(scrollBounds(), pictureWidth, room));
    const QPoint shift = pictureShift(_preview.playerFrameRect(), room);
    _preview.updateMPlayerView(shift.x(), shift.y());
    QWidget* view = _overlay->view();
    view->setGeometry(overlayFrame(_preview.playerFrameRect(), room));
    view->raise();
    // Comes last, since the scroll target depends on the picture's final place and the scrollers'
    // range on the grown area.
    setMainPlayerSrollViewScrollerPosition();
}
