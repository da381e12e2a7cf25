// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/ResourceDropTarget.h"

#include "model/core/GlobalKeys.h"
#include "model/project/TrackType.h"
#include "model/resources/ResourceDragData.h"
#include "timeline/ClipView.h"
#include "timeline/DragFlagView.h"
#include "timeline/HitTest.h"
#include "timeline/SeekTimePositionView.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewDelegate.h"
#include "timeline/TrackView.h"
#include "timeline/TransitionView.h"
#include "timeline/VideoClipView.h"
#include "timeline/ViewTree.h"
#include "timeline/YFlip.h"

#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Turns drag events over the track area into ghost boxes and a drop into at most one call to the
// delegate. Each update stores the pointer in the view and classifies the data; library resources
// are read once, then their ghosts are assigned to rows and placed anew as the pointer moves. A
// drop acts on the kind of drag the last update left behind, so it relies on draggingUpdated
// having run. Pointer, ghosts, rows and clip views belong to the TimelineView, and ghost i stands
// for resource i, a pairing both lists must keep.
constexpr qint64 kDefaultTransitionTime = 4000;  // ms

// Moves `ghost` into `row` at `frame` (row coordinates).
void place(DragFlagView& ghost, TrackView& row, const QRect& frame)
{
    // QWidget::setParent hides the widget, which is why show() follows; raise() then puts the
    // ghost above the row's other children. A ghost that stays on its row is not reparented.
    if (ghost.parentWidget() != &row)
        ghost.setParent(&row);
    ghost.setGeometry(frame);
    ghost.show();
    ghost.raise();
}

// Clears the flag when the drop that set it is handed over (also when the controller throws).
class DropGuard {
public:
    explicit DropGuard(bool& flag) : _flag(flag) { _flag = true; }
    ~DropGuard() { _flag = false; }
    // A copy would clear the flag when it is destroyed, while the drop is still being handed over.
    DropGuard(const DropGuard&) = delete;
    DropGuard& operator=(const DropGuard&) = delete;

private:
    bool& _flag;
};

}  // namespace

// Null data and data without URLs give an empty list, which returnDragOperationByPaste reads as
// "not a drag of files".
QStringList ResourceDropTarget::localFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            files.append(url.toLocalFile());
    }
    return files;
}

TrackType ResourceDropTarget::defaultTrackTypeByResourceType(ResourceType resourceType)
{
    // The two enums use the names differently: a Sound resource goes to the Audio track and an
    // Audio resource to the Music track. Types not listed, Transition and IntroCredit among them,
    // go to the main track.
    switch (resourceType) {
    case ResourceType::Sound: return TrackType::Audio;
    case ResourceType::Audio: return TrackType::Music;
    case ResourceType::Title: return TrackType::Title;
    case ResourceType::Effect: return TrackType::Effect;
    case ResourceType::PIPObject: return TrackType::PIP;
    default: return TrackType::Video;
    }
}

bool ResourceDropTarget::draggingEntered(const QMimeData* data, const QPointF& point)
{
    if (!_view.canOperation())
        return false;
    _view.removeDraggingFlagViews();
    _arrDraggingResources.clear();  // each drag reads its data afresh
    return draggingUpdated(data, point);
}

bool ResourceDropTarget::draggingUpdated(const QMimeData* data, const QPointF& point)
{
    if (!_view.canOperation())
        return false;
    // Stored before the data is looked at, because making and placing the ghosts both start from
    // this point.
    _view._curMousePoint = point;
    return returnDragOperationByPaste(data) != 0;
}

void ResourceDropTarget::draggingExited()
{
    if (!_view.canOperation())
        return;
    _view.stopAutoScroll();
    _view.removeDraggingFlagViews();
    _draggingType = NoDrag;
    _arrDraggingResources.clear();
}

int ResourceDropTarget::returnDragOperationByPaste(const QMimeData* data)
{
    _draggingType = NoDrag;
    // Files are looked for first, so data that carries both local files and library resources
    // counts as a drag of files.
    if (!localFiles(data).isEmpty()) {
        _draggingType = FilesDrag;
        return 1;
    }
    if (!data || !data->hasFormat(NSResourceItemPboardType))
        return 0;
    _draggingType = ResourcesDrag;
    initDraggingResources(data);
    if (_arrDraggingResources.isEmpty()) {
        refuseResources();
        return 0;
    }
    // The first resource alone decides whether this is a transition drag. By now the ghosts are
    // already placed, so a refusal further down has to take them away again.
    if (_arrDraggingResources.first()->type() != ResourceType::Transition)
        return 1;
    TimelineViewDelegate* delegate = _view.delegate();
    // Asked at each update, so the answer may change during one drag.
    if (delegate && delegate->canAddTransitionResource()) {
        _draggingType = TransitionDrag;
        return 1;
    }
    refuseResources();
    return 0;
}

void ResourceDropTarget::refuseResources()
{
    _draggingType = NoDrag;
    _view.removeDraggingFlagViews();
    // The empty list makes the next update read the data again and build new ghosts.
    _arrDraggingResources.clear();
}

void ResourceDropTarget::initDraggingResources(const QMimeData* data)
{
    // An empty list means "not read yet"; later updates of the same drag skip the reading and just
    // move the ghosts.
    if (_arrDraggingResources.isEmpty()) {
        _view.removeDraggingFlagViews();
        _view._mouseDownPoint = _view._curMousePoint;
        // Foreign, damaged or empty data reads as no resources and the drag is refused.
        _arrDraggingResources = ResourceDragData::resourcesFromMimeData(data);
        if (_arrDraggingResources.isEmpty())
            return;
    }
    // Tested apart from the reading, so that ghosts removed in the middle of a drag are made again
    // from the resources already held.
    if (_view._arrDragfligViews.isEmpty())
        makeResourceGhosts();
    _view.sortCurrentDraggingPoint();
    flushDraggingResViews();
    _view.timelineViewScroll();
}

// One ghost per resource, side by side from the pointer, as wide as the resource lasts; an
// intro or credit has a second one for the title row.
void ResourceDropTarget::makeResourceGhosts()
{
    // Each ghost starts where the one before ends: from a pointer at 100, widths of 80 and 50 give
    // origins 100 and 180. The height stays 0 until placeGhosts gives the ghost its row's height.
    int x = static_cast<int>(_view._curMousePoint.x());
    const int y = static_cast<int>(_view._curMousePoint.y());
    for (const std::shared_ptr<CommonResource>& resource : std::as_const(_arrDraggingResources)) {
        const int width = ghostWidth(*resource);
        auto* ghost = new DragFlagView(&_view);
        ghost->setGeometry(0, 0, width, 0);
        ghost->setDragFlagType(DragFlagView::ResourceFlag);
        ghost->setOrignPoint(QPoint(x, y));
        _view._arrDragfligViews.append(ghost);
        if (resource->type() == ResourceType::IntroCredit) {
            auto* title = new DragFlagView(&_view);
            title->setGeometry(0, 0, width, 0);
            title->setDragFlagType(DragFlagView::ResourceFlag);
            // The attached view is also the mark by which takeTargetRows recognises an intro or
            // credit.
            ghost->setAttachedView(title);
        }
        x += width;
    }
}

// The pixels of the resource's "duration" (seconds); 0 when it is missing, not a number or
// not positive.
int ResourceDropTarget::ghostWidth(const CommonResource& resource) const
{
    bool isNumber = false;
    const double seconds = resource.property().value(kMediaDurationKey).toDouble(&isNumber);
    if (!isNumber || !std::isfinite(seconds) || seconds <= 0)
        return 0;
    // The cap keeps the conversion to qint64 in range for huge durations, even when the product
    // overflows to infinity; 2.5 seconds simply become 2500 ms.
    const auto milliseconds = static_cast<qint64>(std::min(seconds * 1000.0, 1e15));
    TimelineViewDelegate* delegate = _view.delegate();
    return std::max(0, delegate ? delegate->timeToPixel(milliseconds).value_or(0) : 0);
}

void ResourceDropTarget::flushDraggingResViews()
{
    bool shown = false;
    for (const std::shared_ptr<CommonResource>& resource : std::as_const(_arrDraggingResources)) {
        const ResourceType type = resource->type();
        for (TrackView* row : std::as_const(_view._arrTrackViews)) {
            // An intro or credit also needs the title row for its second ghost, so that row is
            // shown whatever acceptResourceType answers.
            const bool wanted = row->acceptResourceType(type)
                                || (row->trackType() == TrackType::Title && type == ResourceType::IntroCredit);
            if (wanted && ViewTree::isHiddenView(*row)) {
                row->show();
                shown = true;
            }
        }
    }
    // Once set, the flag has to outlast later updates, which find the rows already shown;
    // tidyRowsAfterDrag clears it.
    _hasShownRows = _hasShownRows || shown;
    if (shown && _view.delegate())
        _view.delegate()->showTimelineNotReloadDates();
    // Targets come first: placeGhosts finds a row's ghosts by the track type and index that
    // takeTargetRows sets.
    takeTargetRows();
    placeGhosts();
}

bool ResourceDropTarget::rowHoldsDropPoint(const TrackView& row) const
{
    // The frame is widened in upward coordinates, where lowering y by 2 extends it downward on
    // screen. In a view 200 high, a row at (0, 50) sized 300 x 40 flips to y = 110, reaches (-48,
    // 108, 363, 42), and flips back to y = 50. It thus holds x from -48 up to but not including
    // 315, and y from 50 up to but not including 92.
    const int viewHeight = _view.height();
    const QRect frame = YFlip::rect(row.geometry(), viewHeight);
    const QRect reach(frame.x() - 48, frame.y() - 2, frame.width() + 63, frame.height() + 2);
    return HitTest::holds(YFlip::rect(reach, viewHeight), _view._curMousePoint);
}

// Ghost i stands for resource i: on the last row under the pointer that takes the resource,
// else on the row its type goes to by default; an intro or credit always on the main track
// with its title part on the title row.
void ResourceDropTarget::takeTargetRows()
{
    const QList<DragFlagView*>& ghosts = _view._arrDragfligViews;
    for (qsizetype i = 0; i < ghosts.size() && i < _arrDraggingResources.size(); ++i) {
        DragFlagView* ghost = ghosts[i];
        const ResourceType resourceType = _arrDraggingResources[i]->type();
        TrackType trackType = defaultTrackTypeByResourceType(resourceType);
        int trackIndex = 0;
        // There is no break, so a later matching row overrides an earlier one.
        for (const TrackView* row : std::as_const(_view._arrTrackViews)) {
            if (rowHoldsDropPoint(*row) && row->acceptResourceType(resourceType)) {
                trackType = row->trackType();
                trackIndex = row->trackIndex();
            }
        }
        // Overrides what the loop found, wherever the pointer is.
        if (DragFlagView* title = ghost->attachedView()) {
            trackType = TrackType::Video;
            trackIndex = 0;
            title->setTrackType(TrackType::Title);
            title->setPipTrackIndex(0);
        }
        ghost->setTrackType(trackType);
        ghost->setPipTrackIndex(trackIndex);
    }
}

// On each row the ghosts that go there stand side by side from the pointer (on the main track
// no later than its end; a transition where it would join).
void ResourceDropTarget::placeGhosts()
{
    const QList<TrackView*>& rows = _view._arrTrackViews;
    // Searched from the back, so of several title rows the last one gets the title ghosts; without
    // a title row they are not placed.
    const auto lastTitle = std::find_if(rows.rbegin(), rows.rend(),
                                        [](const TrackView* row) { return row->trackType() == TrackType::Title; });
    TrackView* titleRow = lastTitle == rows.rend() ? nullptr : *lastTitle;
    const QList<DragFlagView*>& ghosts = _view._arrDragfligViews;
    for (TrackView* row : rows) {
        // x starts over for each row and advances just past the ghosts placed there. With the
        // pointer at 100, main-track ghosts of 80 and 50 stand at 100 and 180, while a music ghost
        // also starts at 100. If the main track ends at 90, its ghosts move to 90 and 170 and the
        // music ghost stays.
        int x = static_cast<int>(_view._curMousePoint.x());
        if (row->trackType() == TrackType::Video)
            x = sortVideoClipFlagViewPosByVideoTrackLength(x);
        for (qsizetype i = 0; i < ghosts.size() && i < _arrDraggingResources.size(); ++i) {
            DragFlagView* ghost = ghosts[i];
            if (ghost->trackType() != row->trackType() || ghost->pipTrackIndex() != row->trackIndex())
                continue;
            // Read before place() resizes the ghost, since a transition's frame may have another
            // width.
            const int width = ghost->width();
            QRect frame(x, 0, width, row->height());
            if (_arrDraggingResources[i]->type() == ResourceType::Transition)
                frame = sortTransFlagViewPosByVideoClipViews(frame);
            place(*ghost, *row, frame);
            if (DragFlagView* title = ghost->attachedView(); title && titleRow)
                place(*title, *titleRow, QRect(frame.x(), 0, frame.width(), titleRow->height()));
            x += width;
        }
    }
}

int ResourceDropTarget::sortVideoClipFlagViewPosByVideoTrackLength(int x) const
{
    TimelineViewDelegate* delegate = _view.delegate();
    // With a track length of 500, x = 620 becomes 500 and x = 300 stays. Without a delegate or a
    // length the limit is 0.
    return std::min(x, delegate ? delegate->videoTrackLengthPixel().value_or(0) : 0);
}

QRect ResourceDropTarget::sortTransFlagViewPosByVideoClipViews(const QRect& rect)
{
    const qreal pointerX = _view._curMousePoint.x();
    TimelineViewDelegate* delegate = _view.delegate();
    // Reset at each placement, so it stays -1 when there is no main-track clip to join.
    _clipIndexOfNeedAddTransition = -1;
    const VideoClipView* last = nullptr;
    for (const ClipView* view : std::as_const(_view._arrClipViews)) {
        const auto* clip = qobject_cast<const VideoClipView*>(view);
        if (!clip)
            continue;
        const QRect frame = clip->geometry();
        // The range tested is the clip's own, shifted right by 2: a clip at 100 with width 200 is
        // hit from 102 up to but not including 302. Clips that are not hit are remembered in
        // `last` for the fallback below.
        if (!(pointerX >= frame.x() + 2 && pointerX < frame.x() + 2 + frame.width())) {
            last = clip;
            continue;
        }
        // A dropped transition replaces the one there.
        if (const TransitionView* transition = clip->transitionView(); transition && transition->width() > 0) {
            _clipIndexOfNeedAddTransition = clip->clipIndex();
            // The transition's x is taken relative to its clip, so the clip's x is added: 100 +
            // 170 gives 270.
            return {frame.x() + transition->x(), rect.y(), transition->width(), rect.height()};
        }
        const int width =
            delegate ? delegate->timeToPixel(kDefaultTransitionTime).value_or(rect.width()) : rect.width();
        const std::optional<int> widest =
            delegate ? delegate->maxTransitionWidthPixelOfIndexVideoClip(clip->clipIndex()) : std::nullopt;
        // Without a widest width from the delegate this clip is passed over and the search goes
        // on. Otherwise the ghost ends where the clip ends: for a clip at 100 with width 200, a
        // wanted 40 and a widest 30 give a width of 30 at x = 270.
        if (widest) {
            const int transitionWidth = std::max(0, std::min(*widest, width));
            _clipIndexOfNeedAddTransition = clip->clipIndex();
            return {frame.x() + frame.width() - transitionWidth, rect.y(), transitionWidth, rect.height()};
        }
    }
    if (!last)
        return {};
    // Beyond the clips: the end of the last clip, at most half of it.
    const int transitionWidth = static_cast<int>(std::min<qreal>(last->width() * 0.5, rect.width()));
    // For a last clip at 300 with width 120 and a ghost 80 wide, the width is min(60, 80) = 60 and
    // x is 360.
    _clipIndexOfNeedAddTransition = last->clipIndex();
    return {last->x() + last->width() - transitionWidth, rect.y(), transitionWidth, rect.height()};
}

bool ResourceDropTarget::performDragOperation(const QMimeData* data, const QPointF& point)
{
    // A drop that arrives while the controller is still taking the previous one is refused.
    if (!_view.canOperation() || _isDropping)
        return false;
    const DropGuard guard(_isDropping);
    _view.stopAutoScroll();
    _view._curMousePoint = point;
    // The data is not classified again here. With NoDrag nothing is handed over, yet the drop
    // still answers true.
    switch (_draggingType) {
    case TransitionDrag: dropTransition(); break;
    case ResourcesDrag: dropResources(); break;
    case FilesDrag: dropFiles(data); break;
    default: break;
    }
    _draggingType = NoDrag;
    return true;
}

void ResourceDropTarget::dropTransition()
{
    // The list is emptied and the ghosts are removed before the delegate is called, so an event
    // handled during that call does not find the old resources.
    const CommonResourceList resources = std::exchange(_arrDraggingResources, {});
    _view.removeDraggingFlagViews();
    if (TimelineViewDelegate* delegate = _view.delegate())
        delegate->addTransitionResources(resources, _clipIndexOfNeedAddTransition);
}

void ResourceDropTarget::dropResources()
{
    TrackRef track;
    for (const TrackView* row : std::as_const(_view._arrTrackViews)) {
        // The first shown row under the pointer is taken without asking whether it accepts the
        // resources; when there is none, the delegate gets a default TrackRef.
        if (!ViewTree::isHiddenView(*row) && rowHoldsDropPoint(*row)) {
            track = row->trackRef();
            break;
        }
    }
    const QList<DragFlagView*>& ghosts = _view._arrDragfligViews;
    // The positions are read here because removeDraggingFlagViews below takes the ghosts away.
    int position = ghosts.isEmpty() ? 0 : ghosts.first()->x();
    // Main-track ghosts are held back to the track's end, but a music ghost starts at the pointer,
    // so its x is preferred: with the track ending at 500 and the pointer at 620, the position is
    // 620.
    if (track.kind == TrackType::Video) {
        const auto music = std::find_if(ghosts.begin(), ghosts.end(), [](const DragFlagView* ghost) {
            return ghost->trackType() == TrackType::Music;
        });
        if (music != ghosts.end())
            position = (*music)->x();
    }
    const CommonResourceList resources = std::exchange(_arrDraggingResources, {});
    _view.removeDraggingFlagViews();
    if (TimelineViewDelegate* delegate = _view.delegate())
        delegate->addResources(resources, track, position);
}

// Files go in at the playhead, on the row under the pointer when it takes files.
void ResourceDropTarget::dropFiles(const QMimeData* data)
{
    const QStringList files = localFiles(data);
    if (files.isEmpty())
        return;
    const int position = _view.seekPositionView()->x() + 1;
    TrackRef track;
    for (const TrackView* row : std::as_const(_view._arrTrackViews)) {
        // Files are tested against the row's bare frame, not the wider reach used for resources.
        // If no row matches, the default TrackRef is passed on.
        if (!ViewTree::isHiddenView(*row) && HitTest::holds(row->geometry(), _view._curMousePoint)
            && row->acceptAddDraggingFiles()) {
            track = row->trackRef();
            break;
        }
    }
    if (TimelineViewDelegate* delegate = _view.delegate())
        delegate->addFiles(files, track, position);
}

void ResourceDropTarget::tidyRowsAfterDrag()
{
    _hasShownRows = false;
    for (TrackView* row : std::as_const(_view._arrTrackViews)) {
        const TrackType type = row->trackType();
        // These rows keep whatever visibility they have; the other rows are shown or hidden by
        // whether a clip view of their type exists.
        if (type == TrackType::Video || type == TrackType::PIP || type == TrackType::Music)
            continue;
        const QList<ClipView*>& clips = _view._arrClipViews;
        const bool hasClips =
            std::any_of(clips.begin(), clips.end(), [type](const ClipView* clip) { return clip->trackType() == type; });
        row->setVisible(hasClips);
    }
    if (TimelineViewDelegate* delegate = _view.delegate())
        delegate->showTimelineNotReloadDates();
}
