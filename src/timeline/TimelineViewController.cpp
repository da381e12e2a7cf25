// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/TimelineViewController.h"

#include "model/core/GlobalKeys.h"
#include "model/project/CommonTimeline.h"
#include "model/project/TimelineRuler.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/DialogService.h"
#include "platform/NotificationCenter.h"
#include "timeline/ClipView.h"
#include "timeline/MarkTimelineView.h"
#include "timeline/MarkTrackView.h"
#include "timeline/ScaleAndVernierView.h"
#include "timeline/SeekTimePositionView.h"
#include "timeline/TimelineAccessibility.h"
#include "timeline/TimelinePreview.h"
#include "timeline/TimelineSlices.h"
#include "timeline/TimelineUndoGroup.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineClipEditorDelegate.h"
#include "timeline/TimelineViewControllerDelegate.h"
#include "timeline/TrackView.h"
#include "timeline/TransitionView.h"
#include "timeline/ViewTree.h"
#include "timeline/VisibleArea.h"
#include "toolkit/EditMenu.h"
#include "toolkit/EditMenuItem.h"
#include "toolkit/TQStateExtensionView.h"

#include <QFileInfo>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

// Joins the project model, the timeline's widgets and the helpers that carry out edits, playback
// and menus. needReloadTimelineEx is the full path from model to screen: it matches tracks with
// existing rows, has the builder fill them, places them, rebuilds the heads and restores the
// scroll position. reloadOnlyClipsFromTimeline does the clip part alone, on the rows already
// there. A zoom change reframes the views without a rebuild. Edits that start here open an undo
// group, change the model, rebuild, seek to the edited clip and then close the group. Most
// questions from the views are passed on to the geometry or to a helper.
constexpr int kRulerHeight = 24;
// The builder makes its heads 48 wide as well; the two widths have to change together, or the
// heads no longer fill their column.
constexpr int kHeadsWidth = 48;

TQStateExtensionView* backgroundView(const QString& slice, int drawType, QWidget* parent)
{
    auto* view = new TQStateExtensionView(parent);
    view->setImage(SlicesManager::defaultManager().sliceNamed(slice, TimelineSlices::configuration()));
    view->setDrawType(drawType);
    return view;
}

}  // namespace

// The views come first in the initialiser list because the geometry and the focus helper hold
// references to the timeline view, and the builder in turn refers to the geometry.
TimelineViewController::TimelineViewController(QWidget* parent)
    : QWidget(parent), _timelineView(new TimelineView), _headView(new MarkTimelineView),
      _scaleAndVernierView(new ScaleAndVernierView), _geometry(*_timelineView), _focus(*_timelineView),
      _builder(_geometry, this), _playerSync(*this), _transitions(_geometry), _voiceOver(*this), _import(*this),
      _clipEdits(*this), _selection(*this), _commands(*this), _menus(*this)
{
    // The backgrounds are made before the scroll areas, since a later child lies above an earlier
    // one and these have to stay underneath.
    _backgroundImageView = backgroundView(QStringLiteral("mainform-bkground-image"), 0, this);
    _headBKImgView = backgroundView(QStringLiteral("timeline_headbk"), 1, this);
    _scaleAndVernierBKView = backgroundView(QStringLiteral("timeline-vernier-bk"), 2, this);

    // A scroll area of this controller around `document` that draws nothing of its own, so that
    // the background under it shows through wherever the document does not paint.
    const auto scrollAreaAround = [this](QWidget* document, Qt::ScrollBarPolicy bars) {
        auto* area = new QScrollArea(this);
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(bars);
        area->setVerticalScrollBarPolicy(bars);
        area->setAutoFillBackground(false);
        area->viewport()->setAutoFillBackground(false);
        // From here on the scroll area owns the document, which was created without a parent and
        // is destroyed along with the area.
        area->setWidget(document);
        document->setAutoFillBackground(false);  // setWidget turned it on
        return area;
    };
    // The heads column scrolls only with the track area: no bars, and it swallows the wheel.
    _headView->resize(kHeadsWidth, _headView->height());
    _headArea = scrollAreaAround(_headView, Qt::ScrollBarAlwaysOff);
    // Only the height is fixed here. The width follows the length of the timeline in
    // calcAndChangeTimelineViewWidth.
    _scaleAndVernierView->resize(_scaleAndVernierView->width(), kRulerHeight);
    _scaleAndVernierArea = scrollAreaAround(_scaleAndVernierView, Qt::ScrollBarAlwaysOff);
    _timelineArea = scrollAreaAround(_timelineView, Qt::ScrollBarAlwaysOn);
    nameScrollBarsForAssistiveTools(*_timelineArea);

    _timelineView->setMinHeight(_timelineView->height());
    _headView->setMinHeight(_headView->height());
    _timelineView->setDelegate(this);
    _scaleAndVernierView->setDelegate(this);
    // The areas need their sizes before the first build, which derives the width and least height
    // of the documents from the visible part.
    layOutAreas();
    setupMenus();

    // The first build runs only if g_noteFlushTimelineInterface is set; otherwise the rows wait
    // for a later reload.
    reloadDataFromTimeline();
    // The rebuild is queued, so it runs from the event loop after the sender has finished, not in
    // the middle of its work. Since the queued call has this object as its context, it is dropped
    // if the controller is destroyed first.
    platform::NotificationCenter::defaultCenter().addObserver(
        NeedReloadTimelineNotification, {},
        [this](const platform::Notification&) {
            QMetaObject::invokeMethod(
                this, [this] { needReloadTimelineEx(); }, Qt::QueuedConnection);
        },
        this);
    // A project opened before the resource library had started holds stand-ins for its media,
    // without pictures; the library's start replaces them, and the clip views take their
    // thumbnails (with the marks drawn on them) from what replaced them.
    platform::NotificationCenter::defaultCenter().addObserver(
        NLEResourceLibInitFinishNotification, {}, [this](const platform::Notification&) { showArrivedThumbnails(); },
        this);
    // An opened project's media get their thumbnails after the project has opened.
    platform::NotificationCenter::defaultCenter().addObserver(
        MediaThumbnailsDidArriveNotification, {}, [this](const platform::Notification&) { showArrivedThumbnails(); },
        this);
    // Thumbnails are made on the event loop after the views that show them.
    _builder.whenThumbnailsMade([this](const QList<const CommonClip*>& clips) {
        // The pictures come later than the views they were asked for, so a clip may have no view
        // by then; it is passed over.
        for (const CommonClip* clip : clips) {
            if (ClipView* view = _keptClipViews.viewOf(*clip))
                _builder.takeMadeThumbnail(*view, *clip);
        }
    });
    _playerSync.addPlayerProgressChangedNotification();
}

// The views may report while they go (a press cut short by their destruction): none of them
// reaches this controller any more.
TimelineViewController::~TimelineViewController()
{
    _timelineView->setDelegate(nullptr);
    _scaleAndVernierView->setDelegate(nullptr);
    // A transition view holds the delegate separately from its clip view, so both have to be
    // cleared.
    for (ClipView* view : _timelineView->arrClipViews()) {
        view->setDelegate(nullptr);
        if (TransitionView* transition = view->transitionView())
            transition->setDelegate(nullptr);
    }
}

// ---- layout --------------------------------------------------------------------------------

QSize TimelineViewController::tracksViewportSize() const
{
    // Both bars are shown permanently, so their thickness is lost at any size. Example: with bars
    // of 15 pixels an area of 800 by 300 shows 785 by 285. An area smaller than the bars would
    // come out negative and is raised to 0.
    const int bar = _timelineArea->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, _timelineArea);
    return (_timelineArea->size() - QSize(bar, bar)).expandedTo(QSize(0, 0));
}

// The ruler along the top, right of the heads column; the track area below it; the heads
// column left of the track area, as tall as its shown part so that both scroll alike.
void TimelineViewController::layOutAreas()
{
    _backgroundImageView->setGeometry(rect());
    _scaleAndVernierBKView->setGeometry(0, 0, width(), kRulerHeight);
    _headBKImgView->setGeometry(0, kRulerHeight, kHeadsWidth, std::max(0, height() - kRulerHeight));
    // This area includes its scroll bars, while the ruler and the heads below get the size without
    // them. With different visible sizes they would reach the end of their scroll range at
    // different points than the tracks.
    _timelineArea->setGeometry(kHeadsWidth, kRulerHeight, std::max(0, width() - kHeadsWidth),
                               std::max(0, height() - kRulerHeight));
    const QSize shown = tracksViewportSize();
    _scaleAndVernierArea->setGeometry(kHeadsWidth, 0, shown.width(), kRulerHeight);
    _headArea->setGeometry(0, kRulerHeight, kHeadsWidth, shown.height());
}

void TimelineViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The base class handles the event first; then all that depends on the controller's size is
    // recomputed.
    windowFrameChanged();
}

// The order matters: the areas are laid out first because the document sizes are derived from
// them, and the rows and heads are arranged last, inside documents that have their new size.
void TimelineViewController::windowFrameChanged()
{
    layOutAreas();
    calcAndChangeTimelineViewWidth();
    _timelineView->sortTrackViewsFrameWithTimelineViewSize();
    _headView->sortMarkTrackViewsFrame();
}

void TimelineViewController::calcAndChangeTimelineViewWidth()
{
    const QSize shown = tracksViewportSize();
    // One visible width is added after the end of the timeline, so that its end can be scrolled to
    // the left edge. Example: 1000 pixels of timeline in a view of 785 give a document 1785 wide.
    const int width = std::max(_geometry.timelineLengthToPixel() + shown.width(), shown.width());
    // The least heights follow the visible part, so they are set before the resizes below read
    // them back.
    _timelineView->setMinHeight(shown.height());
    _headView->setMinHeight(_headArea->height());
    const int needed = _timelineView->caluTimelineHeightWithTrackViews();
    // Few rows still fill the visible area: if they need 180 pixels and 285 are shown, the
    // document is 285 high. The heads column uses the same needed height, so both scroll over
    // matching ranges.
    _timelineView->resize(width, std::max(needed, _timelineView->minHeight()));
    _headView->resize(_headView->width(), std::max(needed, _headView->minHeight()));
    _scaleAndVernierView->resize(width, _scaleAndVernierView->height());
    _scaleAndVernierView->update();
}

// ---- rebuilding ----------------------------------------------------------------------------

ClipView* TimelineViewController::reloadDataFromTimeline()
{
    // With the flag off nothing is rebuilt and the result is null, the same as when no clip could
    // be named. Callers that must have a rebuild call needReloadTimelineEx themselves.
    return g_noteFlushTimelineInterface ? needReloadTimelineEx() : nullptr;
}

ClipView* TimelineViewController::needReloadTimelineEx()
{
    // A rebuild can set off calls that ask for another one. The inner request returns null and is
    // dropped, not put off until later.
    if (_isReloading)
        return nullptr;
    // Restores the flag however the function is left.
    const QScopedValueRollback reloading(_isReloading, true);
    // The views show the model as it is: each of its edits laid its tracks out when it ended.
    const CommonTimeline& model = CommonTimeline::defaultCommonTimeline();
    // The shown part keeps its distance from the top whatever the rows' new height.
    const QRect shown = VisibleArea::of(*_timelineView);
    // The rows and clip views of what is still there are set up again rather than made anew.
    QList<TrackView*> oldRows = _timelineView->arrTrackViews();
    // Fetched before any row is touched, because it also takes a clip view that is being pressed
    // out of reuse.
    KeptClipViews& kept = keptClipViews();
    // The view it points to may not survive the rebuild.
    _shiftStartClipView = nullptr;
    // Uses the old rows' height for now, but gives the document the width that rows made below
    // start with.
    calcAndChangeTimelineViewWidth();

    QList<TrackView*> rows;
    QList<ClipView*> clipViews;
    // About as many clips as the last rebuild showed: the list grows once, if at all.
    clipViews.reserve(_timelineView->arrClipViews().size() + 1);
    int pipIndex = 0;
    for (const std::shared_ptr<CommonTrack>& track : model.allTrack()) {
        const TrackType type = track->trackType();
        // Picture-in-picture tracks are numbered in the order they come, so three of them are
        // asked for as 0, 1 and 2. The other kinds share index 0 and are told apart by their type.
        TrackView* row = rowFor(oldRows, {type, type == TrackType::PIP ? pipIndex : 0});
        rows.append(row);
        const ClipList clips = track->getAllClips();
        // An empty track leaves the row out of the builder altogether; nothing is added to the
        // list of views.
        if (!clips.isEmpty())
            clipViews += _builder.createClipViews(clips, *row, &kept, TimelineViewBuilder::revisionsOf(*track));
        // Video, picture-in-picture and music rows stay visible while empty. The other kinds take
        // up space only when they have clips.
        if (clips.isEmpty() && type != TrackType::Video && type != TrackType::PIP && type != TrackType::Music)
            row->hide();
        else if (ViewTree::isHiddenView(*row))
            row->show();  // a kept row that was empty
        // Counted for empty tracks too, so that the index stays the track's place among its kind.
        if (type == TrackType::PIP)
            ++pipIndex;
    }
    // What is still in oldRows has no track any more and is not part of the new list.
    _timelineView->setArrTrackViews(rows);
    _timelineView->setArrClipViews(clipViews);
    kept.keepRowsOnly(rows);
    // Only the rows set up again are drawn again (the builder has them drawn).
    _timelineView->placeRows();
    // Comes after the loop and the placing, because the heads are compared by the rows' hidden
    // state and height.
    flushHeadViewFromTimelineView();
    // Must follow the last createClipViews call: it works on the rows gathered during the loop and
    // then empties that list.
    _builder.endRebuild(clipViews.size());

    // Looked up once the new views are in the timeline view, so the result is a view of this
    // build. Edits pass it to seekToEditedClip.
    ClipView* leftmost = _focus.MinPositionfocusClipRect();
    // Scrolling waits until the document has its final size; a position beyond the old range could
    // not be reached earlier.
    VisibleArea::scrollTo(*_timelineView, shown.topLeft());
    reloadPreviewWhenLengthChanged();
    if (_delegate)
        _delegate->timelineReloaded(model.timelineLength());
    return leftmost;
}

// A row that is found is removed from `oldRows`, so two tracks with the same reference cannot
// share one widget. The second gets a new row.
TrackView* TimelineViewController::rowFor(QList<TrackView*>& oldRows, TrackRef track) const
{
    const auto same = [&](const TrackView* row) { return row->trackRef() == track; };
    if (const auto found = std::find_if(oldRows.begin(), oldRows.end(), same); found != oldRows.end()) {
        TrackView* row = *found;
        oldRows.erase(found);
        return row;
    }
    return _builder.createTrackView(
        QRect(0, 0, _timelineView->width(), TimelineGeometry::trackOrClipHeightByTrackType(track.kind)), track);
}

void TimelineViewController::showArrivedThumbnails()
{
    // Nothing is drawn at this point. The callback given to whenThumbnailsMade hands the pictures
    // to the views once they exist.
    _builder.retryMissingThumbnails();
}

void TimelineViewController::reloadPreviewWhenLengthChanged()
{
    // When the player shows something other than the timeline, a new timeline length does not
    // concern it.
    if (!_playerCtrl || _playerCtrl->currentPlayResourceType() != StreamKind::Timeline)
        return;
    // Compared in whole milliseconds, to the nearest: 10.04 s is 10039.99... ms as a double.
    if (std::llround(_playerCtrl->length() * 1000.0) != CommonTimeline::defaultCommonTimeline().timelineLength())
        _playerSync.seekPlayerToPosition(_playerSync.curVernierTime(), false);
}

// The rows are taken as they stand: none is added, removed, hidden or shown, and neither the heads
// nor the scroll position change. It suits edits that leave the set of tracks alone.
void TimelineViewController::reloadOnlyClipsFromTimeline()
{
    _shiftStartClipView = nullptr;
    KeptClipViews& kept = keptClipViews();
    QList<ClipView*> clipViews;
    for (TrackView* row : _timelineView->arrTrackViews()) {
        const std::shared_ptr<CommonTrack> track =
            CommonTimeline::defaultCommonTimeline().CommonTrackByType(row->trackRef());
        // A row whose track has gone from the model adds no views to the new list.
        if (!track)
            continue;
        const ClipList clips = track->getAllClips();
        clipViews += _builder.createClipViews(clips, *row, &kept, TimelineViewBuilder::revisionsOf(*track));
    }
    _timelineView->setArrClipViews(clipViews);
    // The same closing steps as in the full rebuild. Without endRebuild the rows noted as
    // untouched would carry over into the next one.
    kept.keepRowsOnly(_timelineView->arrTrackViews());
    _builder.endRebuild(clipViews.size());
}

KeptClipViews& TimelineViewController::keptClipViews()
{
    // The pressed clip view stays as it is until its press ends: its clip gets a new one.
    if (_timelineView->isMouseGestureActive()) {
        const ClipView* pressed = _timelineView->mouseDownClipView();
        // Both calls are needed. The table is only one way to reuse a view: the builder's record
        // of the row can bring it back without asking the table.
        _keptClipViews.forget(pressed);
        _builder.forgetRowOf(pressed);
    }
    return _keptClipViews;
}

void TimelineViewController::showTimelineNotReloadDates()
{
    // Puts the existing views in place again and refreshes the heads, without reading clips from
    // the model.
    _timelineView->flushViews();
    flushHeadViewFromTimelineView();
}

void TimelineViewController::flushHeadViewFromTimelineView()
{
    // Hidden rows get no head. With a video row, a hidden effect row and a music row the list
    // holds two entries.
    QList<HeadedRow> shownRows;
    for (const TrackView* row : _timelineView->arrTrackViews()) {
        if (!row->isHidden())
            shownRows.append({row, row->trackRef(), row->height()});
    }
    // A head's look depends on its row's type, index and height, so equal lists mean equal heads.
    // The count is checked as well, in case the head view no longer holds the ones made for this
    // list.
    if (shownRows == _headedRows && _headView->arrMarkTrackViews().size() == shownRows.size())
        return;
    // Remembered for the comparison at the next call.
    _headedRows = shownRows;
    _headView->setArrMarkTrackViews({});
    QList<MarkTrackView*> heads;
    for (const HeadedRow& shown : std::as_const(shownRows))
        heads.append(_builder.createMarkTrackView(*shown.row));
    _headView->setArrMarkTrackViews(heads);
    _headView->flushViews();
}

ClipView* TimelineViewController::shiftStartClipView() const
{
    return _shiftStartClipView;
}

void TimelineViewController::setShiftStartClipView(ClipView* view)
{
    _shiftStartClipView = view;
}

// ---- zoom and scrolling --------------------------------------------------------------------

void TimelineViewController::setTimelineScaleValue(double value)
{
    // The scale value runs opposite to the zoom: 0 stands for kMaxZoom, and a greater value for a
    // smaller zoom. timelineScaleValue undoes the same subtraction, so both have to change
    // together.
    _scaleAndVernierView->changeZoom(ScaleAndVernierView::kMaxZoom - value);
}

double TimelineViewController::timelineScaleValue() const
{
    return ScaleAndVernierView::kMaxZoom - TimelineRuler::timelineRuler().zoom();
}

// No rebuild takes place: the same clip views are measured again. The documents are resized first,
// since the later scroll needs the range of the new width.
void TimelineViewController::scaleZoomIsChange(const QPoint& vernierPosition, float visiblePosition)
{
    calcAndChangeTimelineViewWidth();
    _timelineView->sortTrackViewsFrameSize();
    for (ClipView* view : _timelineView->arrClipViews())
        _builder.reframeClipView(*view);
    SeekTimePositionView* line = _timelineView->seekPositionView();
    // The line starts one pixel left of the position: for 500 its left edge is at 499. Its height
    // in the view is left as it was.
    line->move(vernierPosition.x() - 1, line->y());
    // Keeps the playhead at the same distance from the left edge while the scale changes. Example:
    // a playhead at 900 that should appear at 300 needs the view scrolled to 600. Zero or less
    // leaves the scroll position alone.
    if (visiblePosition > 0) {
        const QRect shown = VisibleArea::of(*_timelineView);
        VisibleArea::scrollTo(*_timelineView,
                              QPoint(vernierPosition.x() - static_cast<int>(visiblePosition), shown.y()));
    }
    if (_delegate)
        _delegate->timelineScaleValueChanged();
}

void TimelineViewController::timelineViewScrolled(const QRect& visibleRect)
{
    // While this is set the heads and the ruler do not follow the tracks.
    if (_disableScroll)
        return;
    _headView->scrollWheelWithTimeline(visibleRect);
    // The ruler follows sideways only, so its vertical position stays 0; the heads take theirs
    // from the same rectangle.
    VisibleArea::scrollTo(*_scaleAndVernierView, QPoint(visibleRect.x(), 0));
}

// ---- what the views ask and tell -----------------------------------------------------------

bool TimelineViewController::isAcceptKeyDown()
{
    // Without a delegate nobody can object, so keys are accepted.
    return !_delegate || _delegate->canOperationTimeline();
}

// ---- context menus and editors ------------------------------------------------------------

void TimelineViewController::menuForClipView(ClipView* view, const QPoint& screenPoint)
{
    // The overload that builds the menu may return null, in which case nothing pops up.
    if (EditMenu* menu = menuForClipView(view))
        menu->popUpAtPoint(screenPoint);
}

void TimelineViewController::muteClip(EditMenuItem* sender)
{
    // The menu item's tag carries the action. Any tag other than that of Unmute is taken as Mute.
    if (sender)
        _commands.muteClip(sender->tag() == static_cast<int>(MuteAction::Unmute) ? MuteAction::Unmute
                                                                                 : MuteAction::Mute);
}

// Like the three commands after it, this does nothing as long as no clip editor delegate is set.
void TimelineViewController::editSelectedClip()
{
    if (_clipEditorDelegate)
        _clipEditorDelegate->performEditClip();
}

void TimelineViewController::cropClip()
{
    if (_clipEditorDelegate)
        _clipEditorDelegate->beginCropEditAction();
}

void TimelineViewController::powerToolEdit()
{
    if (_clipEditorDelegate)
        _clipEditorDelegate->clickPowertoolAction();
}

void TimelineViewController::editGreenScreen()
{
    if (_clipEditorDelegate)
        _clipEditorDelegate->showPIPWndThenShowGreenScreen();
}

void TimelineViewController::mouseMovedOnClipView(ClipView* view, const QPoint& point)
{
    // The point arrives relative to the clip view and is converted, because the timeline view
    // works in its own coordinates.
    _timelineView->mouseMovedAction(view->mapTo(_timelineView, point));
}

std::optional<QList<ClipView*>> TimelineViewController::allClipViews()
{
    // A timeline without clips answers with an empty list, which is not the same as giving no
    // answer.
    return _timelineView->arrClipViews();
}

std::optional<int> TimelineViewController::minMovingOffsetDistance()
{
    return _geometry.minMovingOffsetDistance();
}

std::optional<int> TimelineViewController::minTrimmingOffsetDistance()
{
    return _geometry.minTrimmingOffsetDistance();
}

std::optional<qint64> TimelineViewController::timeOfClipView(ClipView* view, int x)
{
    return _geometry.timeOfClipView(view, x);
}

std::optional<int> TimelineViewController::videoTrackLengthPixel()
{
    return _geometry.videoTrackLengthPixel();
}

std::optional<int> TimelineViewController::timeToPixel(qint64 time)
{
    return _geometry.timeToPixel(time);
}

void TimelineViewController::clipViewsFocused(ClipView* view)
{
    _playerSync.clipViewsFocused(view);
}

void TimelineViewController::focusChangedToTimelineView()
{
    _playerSync.focusChangedToTimelineView();
}

void TimelineViewController::clipViewTrimmingDidEnded(ClipView* view)
{
    // The helper takes a reference, so a null view has to be stopped here.
    if (view)
        _clipEdits.clipViewTrimmingDidEnded(*view);
}

std::optional<int> TimelineViewController::minOffSetDistOfVernierMoving()
{
    // Dragging the playhead uses the same threshold as moving a clip.
    return _geometry.minMovingOffsetDistance();
}

std::optional<qint64> TimelineViewController::maxVernierPosition()
{
    return _playerSync.maxVernierPosition();
}

void TimelineViewController::startDragVernier()
{
    _playerSync.startDragVernier();
}

void TimelineViewController::vernierCurrrentTime(std::chrono::milliseconds time, int position)
{
    _playerSync.vernierCurrrentTime(time, position);
}

void TimelineViewController::onceDragVernierOverCurrentTime(qint64 time)
{
    _playerSync.onceDragVernierOverCurrentTime(time);
}

// ---- adding files, library resources and transitions ---------------------------------------

qint64 TimelineViewController::timeAtPosition(int position) const
{
    // A negative position means that no place was given, and the playhead's is used. 0 is a real
    // position, the left edge of the document.
    const int pixel = position < 0 ? _playerSync.playheadPixel() : position;
    // A pixel that would give a time before the start counts as the start.
    return std::max<qint64>(0, _geometry.findTimeByPositionPixel(pixel));
}

void TimelineViewController::addFiles(const QStringList& paths, TrackRef track, int position)
{
    QStringList files;
    for (const QString& path : paths) {
        // Compares the last suffix without regard to case: "notes.TXT" is left out,
        // "notes.txt.mov" stays. If nothing remains, no import is started.
        if (QFileInfo(path).suffix().toLower() != QLatin1String("txt"))
            files.append(path);
    }
    if (!files.isEmpty())
        _import.addFiles(files, track, timeAtPosition(position), false);
}

void TimelineViewController::addResources(const CommonResourceList& resources, TrackRef track, int position)
{
    if (resources.isEmpty() || !resources.first())
        return;
    // The first resource decides for the whole list, so a list is expected to hold either
    // transitions or other resources, not both.
    const bool isTransition = resources.first()->type() == ResourceType::Transition;
    std::optional<TimelineGeometry::VideoClipAt> underPlayhead;
    if (isTransition) {
        // A timeline that can take no transition at all gets a message; a playhead over no
        // suitable clip just ends the attempt.
        if (!canAddTransitionResource()) {
            alertNoClipForTransition();
            return;
        }
        // Found before the model changes, because the edit can move clips under the playhead.
        underPlayhead = _geometry.curVideoClipIndexByPosition(_playerSync.playheadPixel());
        if (!underPlayhead || !canAddTransitionResourceToClipIndex(underPlayhead->clipIndex))
            return;
    }
    // Opened after all the checks, so that a refused request leaves no undo step behind.
    TimelineUndoGroup group;
    pausePreview();
    if (isTransition)
        TimelineTransitions::addTransitionResourcesEx(resources, underPlayhead->clipIndex);
    else
        CommonTimeline::defaultCommonTimeline().addReourcesToTrack(resources, track, timeAtPosition(position));
    // Rebuilds whatever g_noteFlushTimelineInterface says, unlike addTransitionResources. The
    // views have to be new by now, since the clip to seek to is taken from them.
    seekToEditedClip(needReloadTimelineEx());
    // Closed after the seek and before the focus moves, so the seek still falls within the group.
    group.close();
    focusTimelineView();
}

void TimelineViewController::alertNoClipForTransition()
{
    platform::DialogService::current().showAlert(
        {.message = platform::LocalizedString(QStringLiteral("Unable to add Transition")),
         .informative = platform::LocalizedString(
             QStringLiteral("Please load enough media to Timeline before adding a Transition.")),
         .button = platform::LocalizedString(QStringLiteral("OK"))});
}

void TimelineViewController::addTransitionResources(const CommonResourceList& resources, int clipIndex)
{
    // The clip index comes from the caller, so it is checked against the model before an undo
    // group is opened.
    if (resources.isEmpty() || !canAddTransitionResourceToClipIndex(clipIndex))
        return;
    TimelineUndoGroup group;
    TimelineTransitions::addTransitionResourcesEx(resources, clipIndex);
    seekToEditedClip(reloadDataFromTimeline());
    group.close();
    focusTimelineView();
}

void TimelineViewController::addTransitionApplyToAll(const std::shared_ptr<CommonResource>& transition, bool random)
{
    const CommonResourceList transitions =
        CommonTimeline::defaultCommonTimeline().allResourcesByType(ResourceType::Transition);
    // A random choice needs no given transition. The list from the model must hold something in
    // either case.
    if (transitions.isEmpty() || (!random && !transition))
        return;
    if (!canAddTransitionResource()) {
        alertNoClipForTransition();
        return;
    }
    // Stays open until the function returns. No rebuild, seek or change of focus is asked for
    // here.
    const TimelineUndoGroup group;
    TimelineTransitions::addTransitionToAllClips(transitions, transition, random);
}

bool TimelineViewController::canAddTransitionResource()
{
    return TimelineTransitions::canAddTransitionResource();
}

std::optional<int> TimelineViewController::maxTransitionWidthPixelOfIndexVideoClip(int clipIndex)
{
    return _transitions.maxTransitionWidthPixelOfIndexVideoClip(clipIndex);
}

bool TimelineViewController::canAddTransitionResourceToClipIndex(int clipIndex) const
{
    return TimelineTransitions::canAddTransitionResourceToClipIndex(clipIndex);
}

// ---- the end of an edit --------------------------------------------------------------------

void TimelineViewController::pausePreview()
{
    // Calls setPlaying only for a player that is running, so a paused one is not told to stop
    // again.
    if (_playerCtrl && _playerCtrl->isPlaying())
        _playerCtrl->setPlaying(false);
}

// `leftmost` is what the rebuild returned, which is null when the rebuild was skipped.
void TimelineViewController::seekToEditedClip(ClipView* leftmost)
{
    _playerSync.seekPlayerToPositionWithUndoRedoAction(
        TimelineFocus::focusClipStartTimePositionAndDurationByClipView(leftmost).position);
}

void TimelineViewController::focusTimelineView()
{
    // Takes the keyboard back after a drop or a menu, so that the next keys go to the timeline.
    _timelineView->setFocus(Qt::OtherFocusReason);
}
