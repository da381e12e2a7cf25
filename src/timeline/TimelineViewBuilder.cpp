// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/TimelineViewBuilder.h"

#include "model/clips/PIPClip.h"
#include "model/clips/VideoClip.h"
#include "model/project/CommonTimeline.h"
#include "model/project/CommonTrack.h"
#include "model/project/TimelineRuler.h"
#include "model/skins/SlicesManager.h"
#include "timeline/KeptClipViews.h"
#include "timeline/MarkTrackView.h"
#include "timeline/TimelineAccessibility.h"
#include "timeline/TimelineGeometry.h"
#include "timeline/TimelineSlices.h"
#include "timeline/TrackView.h"
#include "timeline/TransitionView.h"
#include "timeline/VideoClipView.h"

#include <QPixmap>

namespace {

// Builds and reuses the widgets of the timeline's rows. createClipViews tries three ways, cheapest
// first: it hands back a whole row whose revisions, clips and zoom have not moved; it shifts the
// views of clips outside an edited stretch; and it sets up a kept or new view for what is left.
// What a row was built from is recorded in _rows, which later builds compare against. One rebuild
// calls createClipViews for its rows and then endRebuild, which relies on the list of untouched
// rows gathered in between. A zoom change makes no views: reframeClipView places the existing ones
// again.
constexpr int kHeadWidth = 48;
constexpr int kTransitionHeight = 69;

// Decides the widget class of a clip. createClipView and keptViewOf both ask it, so that a kept
// view is reused only where a new one would be of the same class.
bool isMainTrackClipType(ClipType clipType)
{
    return clipType == ClipType::Video || clipType == ClipType::Image;
}

// False for a clip of another class too, so a caller that got true may cast the clip to VideoClip.
bool hasTransition(const CommonClip& clip)
{
    const auto* videoClip = dynamic_cast<const VideoClip*>(&clip);
    return videoClip && videoClip->transitionResource();
}

}  // namespace

TrackView* TimelineViewBuilder::createTrackView(const QRect& frame, TrackRef track) const
{
    auto* row = new TrackView;
    row->setGeometry(frame);
    row->setTrackType(track.kind);
    // The controller looks rows up by their track reference and passes index 0 for the other
    // kinds, so a stray index kept here would make such a row impossible to find again.
    row->setTrackIndex(track.kind == TrackType::PIP ? track.index : 0);
    return row;
}

TimelineViewBuilder::TrackRevisions TimelineViewBuilder::revisionsOf(const CommonTrack& track)
{
    TrackRevisions revisions;
    // The pair starts as zeros and a missing engine track leaves its half at 0. A sound track that
    // appears later therefore counts as a change once its revision is not 0.
    if (ITrack* engineTrack = track.trackPointerValue())
        engineTrack->GetContentRevision(&revisions.first);
    if (ITrack* sound = track.audioTrackPointerValue())
        sound->GetContentRevision(&revisions.second);
    return revisions;
}

QList<ClipView*> TimelineViewBuilder::createClipViews(const ClipList& clips, TrackView& row, KeptClipViews* kept,
                                                      std::optional<TrackRevisions> revisions) const
{
    // Both are needed to remember a row: without revisions there is nothing to tell an unchanged
    // row by, and without the kept views the caller wants fresh widgets.
    const bool remembered = kept && revisions;
    if (remembered) {
        if (std::optional<QList<ClipView*>> views = unchangedRowViews(clips, row, *revisions))
            return *views;
    }
    QList<ClipMark> marks;
    QList<ClipView*> views(clips.size());
    if (remembered) {
        marks = marksOf(clips);
        views = viewsOfUnchangedClips(clips, marks, row);
    }
    // The old record has to last until viewsOfUnchangedClips has read it. It goes now because the
    // loop below changes what the row shows, also in a build that records nothing new.
    _rows.remove(&row);
    bool anyKept = false;
    // From last to first, since a new child widget lies on top of its siblings: the earlier clip,
    // made later, ends up above the next one where they overlap.
    for (int i = static_cast<int>(clips.size()) - 1; i >= 0; --i) {
        // Only the main track's clips need the one before them, for the width its transition takes
        // up. The first clip and other tracks pass null.
        const CommonClip* previous = row.trackType() == TrackType::Video && i > 0 ? clips.at(i - 1).get() : nullptr;
        if (ClipView* unchanged = views.at(i)) {
            moveUnchangedClipView(*unchanged, clips.at(i), i, previous, row.trackRef());
            anyKept = true;
            continue;
        }
        // The table finds a view by its clip, wherever the clip now stands in the row, so a clip
        // the comparison of row ends missed can still reuse its widget, at the price of a full
        // set-up.
        ClipView* view = kept ? keptViewOf(*clips.at(i), row, *kept) : nullptr;
        if (view) {
            setUpClipView(*view, clips.at(i), i, previous, row.trackRef());
            anyKept = true;
        } else {
            view = createClipView(clips.at(i), i, previous, row.trackRef());
            // Changing a widget's parent hides it, so it has to be shown explicitly afterwards.
            view->setParent(&row);
            view->show();
        }
        views[i] = view;
    }
    // A row made of new views alone already lies in the right order because of the loop's
    // direction; reused ones kept their old place among the siblings.
    if (anyKept)
        stackInClipOrder(views);
    // Its views draw model state they do not hold (a clip's sound muted) when painted.
    row.update();
    if (kept)
        kept->keep(row, clips, views);
    // Recorded last: adding views to the row may change its child count, and a count read before
    // that would make the next build check the views one by one.
    if (remembered)
        _rows.insert(&row, {clips,
                            {views.cbegin(), views.cend()},
                            views,
                            marks,
                            *revisions,
                            TimelineRuler::timelineRuler().zoom(),
                            &row,
                            row.childChanges(),
                            selectionOf(clips),
                            CommonClip::selectionChanges()});
    return views;
}

QList<TimelineViewBuilder::ClipMark> TimelineViewBuilder::marksOf(const ClipList& clips)
{
    QList<ClipMark> marks;
    marks.reserve(clips.size());
    for (const std::shared_ptr<CommonClip>& clip : clips) {
        ClipMark mark;
        // A clip without an engine clip keeps revision 0, so between two builds only its other
        // marks can tell it apart.
        if (IClip* engineClip = clip->clipPointerValue())
            engineClip->GetContentRevision(&mark.revision);
        if (const auto* videoClip = dynamic_cast<const VideoClip*>(clip.get())) {
            if (IClip* transition = videoClip->getTransitionClip()) {
                // The pointer is compared as well as the revision, since a replaced transition
                // could stand at the same revision number as the old one.
                mark.transition = transition;
                transition->GetContentRevision(&mark.transitionRevision);
            }
            mark.sound = videoClip->audioClip() != nullptr;
        }
        mark.position = clip->position();
        marks.append(mark);
    }
    return marks;
}

// An edit changes a stretch of a row and may move the clips after it: the clips before and
// after that stretch that still show the same keep their views. A view shows what its clip's
// neighbours leave it too (trim limits, room for transitions), so a clip keeps its view only
// when its neighbours on either side are such clips, moved as far; and the first clip only
// when it did not move (its left trim limit is its distance from the start).
QList<ClipView*> TimelineViewBuilder::viewsOfUnchangedClips(const ClipList& clips, const QList<ClipMark>& marks,
                                                            const TrackView& row) const
{
    const qsizetype count = clips.size();
    QList<ClipView*> views(count);
    const auto built = _rows.constFind(&row);
    // At another zoom the pixel widths, trim limits and transitions are all different, so no view
    // can be carried over by a mere move.
    if (built == _rows.cend() || built->zoom != TimelineRuler::timelineRuler().zoom())
        return views;
    const qsizetype before = built->clips.size();
    const auto same = [&](qsizetype now, qsizetype then) {
        const ClipView* view = built->views.at(then).data();
        return built->clips.at(then) == clips.at(now) && built->marks.at(then).sameButPosition(marks.at(now)) && view
               && view->parentWidget() == &row;
    };
    // The index each clip of the common start and end had.
    QList<qsizetype> from(count, -1);
    // Example: A B C D loses B. The common start is A alone, the common end is C D, and `from`
    // becomes 0, 2, 3. A and C each have a new neighbour and are set up; D still follows C and is
    // still last, so it keeps its view.
    qsizetype start = 0;
    for (; start < count && start < before && same(start, start); ++start)
        from[start] = start;
    // The two bounds keep the common end from running into the common start, so no old view is
    // claimed twice. When nothing changed, start equals count and this loop does not run.
    for (qsizetype end = 1; end <= count - start && end <= before - start && same(count - end, before - end); ++end)
        from[count - end] = before - end;
    const auto moved = [&](qsizetype now) { return marks.at(now).position - built->marks.at(from.at(now)).position; };
    const auto alike = [&](qsizetype now, qsizetype neighbour, qsizetype then) {
        // The test for a negative index matters when a clip is put before the old first one: A
        // then has old index 0, its expected neighbour is -1, and the new clip's `from` is -1 too.
        // They would match, and moved() would read the marks at -1.
        return then >= 0 && then < before && from.at(neighbour) == then && moved(neighbour) == moved(now);
    };
    for (qsizetype i = 0; i < count; ++i) {
        if (from.at(i) < 0)
            continue;
        // At either edge of the row there is no neighbour to compare, so the clip must have been
        // at that same edge before: a clip that has become the last one has gained or lost room on
        // its right.
        const bool previousAlike = i == 0 ? from.at(i) == 0 && moved(i) == 0 : alike(i, i - 1, from.at(i) - 1);
        const bool nextAlike = i == count - 1 ? from.at(i) == before - 1 : alike(i, i + 1, from.at(i) + 1);
        if (previousAlike && nextAlike)
            views[i] = built->views.at(from.at(i)).data();
    }
    return views;
}

void TimelineViewBuilder::moveUnchangedClipView(ClipView& view, const std::shared_ptr<CommonClip>& clip, int clipIndex,
                                                const CommonClip* preVideoClip, TrackRef track) const
{
    startsAfresh(view);
    const QRect frame = _geometry.clipViewFrameByClip(*clip, track.kind);
    // The transition is placed from the view's right edge, so a new width changes more than the
    // frame and the short way no longer does.
    if (frame.size() != view.size()) {
        setUpClipView(view, clip, clipIndex, preVideoClip, track);
        return;
    }
    if (frame.topLeft() != view.pos())
        view.move(frame.topLeft());
    if (TransitionView* transition = view.transitionView())
        transition->setFocus(clip->transFocus());
    view.setFocus(clip->focus());
    view.setClipIndex(clipIndex);
    // A picture already there is left as it is, since the clip's revision has not moved; the
    // thumbnails are asked only for views still without one.
    if (view.imgThumb().isNull())
        view.setImgThumb(_thumbnails.thumbnailOf(clip));
}

// The views of the last build of the row are taken as they are, without asking the kept views'
// table: that look-up for each of thousands of clips in rows an edit left alone cost more than
// setting up the edited row.
std::optional<QList<ClipView*>> TimelineViewBuilder::unchangedRowViews(const ClipList& clips, TrackView& row,
                                                                       TrackRevisions revisions) const
{
    const auto built = _rows.find(&row);
    // The list of clips is compared last, as the one test whose cost grows with the row. It
    // compares the shared pointers, not what the clips hold.
    if (built == _rows.end() || built->revisions != revisions || built->zoom != TimelineRuler::timelineRuler().zoom()
        || built->clips != clips)
        return std::nullopt;
    // While the row lives and its children are the same, the plain pointers in shownViews are
    // still good. A null `row` means the recorded widget is gone and a new one has its address, so
    // the guarded pointers have to be checked instead.
    if (!built->row || built->childChanges != row.childChanges()) {
        QList<ClipView*> views;
        views.reserve(clips.size());
        for (const QPointer<ClipView>& view : std::as_const(built->views)) {
            // One missing view gives up the whole short way; createClipViews then goes through the
            // row clip by clip.
            if (!view || view->parentWidget() != &row)
                return std::nullopt;
            views.append(view.data());
        }
        built->shownViews = views;
        built->row = &row;
        built->childChanges = row.childChanges();
    }
    reselect(clips, built->shownViews, *built);
    // Gesture state is not cleared here, to keep this path short; endRebuild does it for the views
    // on the rows listed.
    _rowsKeptAsTheyWere.append(&row);
    return built->shownViews;
}

void TimelineViewBuilder::reselect(const ClipList& clips, const QList<ClipView*>& views, BuiltRow& built)
{
    // The counter covers all clips, so when it stands still no row has to be walked through. When
    // it moved, the stored bits below pick out the views that differ.
    if (built.selectionChanges == CommonClip::selectionChanges())
        return;
    for (qsizetype i = 0; i < clips.size(); ++i) {
        const CommonClip& clip = *clips.at(i);
        const quint8 selection = selectionOf(clip);
        if (selection == built.selection.at(i))
            continue;
        // Stored with the view's update, so that the next comparison is with what the view now
        // shows.
        built.selection[i] = selection;
        ClipView& view = *views.at(i);
        view.setFocus(clip.focus());
        if (TransitionView* transition = view.transitionView())
            transition->setFocus(clip.transFocus());
    }
    built.selectionChanges = CommonClip::selectionChanges();
}

quint8 TimelineViewBuilder::selectionOf(const CommonClip& clip)
{
    // A clip selected together with its transition gives 3, the transition alone gives 2.
    return quint8(clip.focus() ? 1 : 0) | quint8(clip.transFocus() ? 2 : 0);
}

QList<quint8> TimelineViewBuilder::selectionOf(const ClipList& clips)
{
    QList<quint8> selection;
    selection.reserve(clips.size());
    for (const std::shared_ptr<CommonClip>& clip : clips)
        selection.append(selectionOf(*clip));
    return selection;
}

void TimelineViewBuilder::endRebuild(qsizetype shown) const
{
    // Views on rows that were set up had their gesture state cleared on the way or are new, so
    // only those on rows left alone are cleared here.
    for (ClipView* view : ClipView::takeTouchedViews()) {
        if (_rowsKeptAsTheyWere.contains(qobject_cast<const TrackView*>(view->parentWidget())))
            startsAfresh(*view);
    }
    _thumbnails.dropUnused(shown, [this] {
        // Records of rows that no longer exist go first: their clips would otherwise be marked as
        // used, and the shared pointers in the record would keep those clips alive.
        _rows.removeIf([](const auto& built) { return !built.value().row; });
        for (const BuiltRow& built : std::as_const(_rows)) {
            for (const std::shared_ptr<CommonClip>& clip : built.clips)
                _thumbnails.keepUsed(clip.get());
        }
    });
    // The list belongs to one rebuild. A row left in it would count as untouched in the next one.
    _rowsKeptAsTheyWere.clear();
}

void TimelineViewBuilder::forgetRowOf(const ClipView* view) const
{
    // A view whose parent is not a track row gives a null key, for which there is no record to
    // remove.
    if (view)
        _rows.remove(qobject_cast<const TrackView*>(view->parentWidget()));
}

// Null makes createClipViews build a new view. Example: a clip that has been given a transition
// since the last build is refused its old view, which was made without one.
ClipView* TimelineViewBuilder::keptViewOf(const CommonClip& clip, const TrackView& row, KeptClipViews& kept)
{
    ClipView* view = kept.take(clip, row);
    // The view's kind and whether it has a transition stay as they were made: what assistive
    // tools are offered to do with the view was fixed then.
    if (!view || (qobject_cast<VideoClipView*>(view) != nullptr) != isMainTrackClipType(clip.clipType())
        || (view->transitionView() != nullptr) != hasTransition(clip))
        return nullptr;
    startsAfresh(*view);
    return view;
}

// As a new view starts: no drag type left from hovering, the row's cursor (outside a press
// nothing else of a gesture is left).
void TimelineViewBuilder::startsAfresh(ClipView& view)
{
    view.setDragType(ClipView::NoDrag);
    if (view.testAttribute(Qt::WA_SetCursor))
        view.unsetCursor();
}

void TimelineViewBuilder::stackInClipOrder(const QList<ClipView*>& views)
{
    if (views.size() < 2)
        return;
    const QObjectList& siblings = views.first()->parentWidget()->children();
    // The children are listed from bottom to top, so a higher number lies further up. The places
    // are noted before any view moves, because stackUnder reorders the very list that `siblings`
    // refers to.
    QHash<const QObject*, qsizetype> place;
    place.reserve(siblings.size());
    for (qsizetype i = 0; i < siblings.size(); ++i)
        place.insert(siblings.at(i), i);
    // Each view lies under the one before it: a view above the lowest view placed so far is
    // put under the view before it, the others stay (an edit moves a few views, not the row's).
    qsizetype lowest = place.value(views.first());
    // Example: places 5, 3, 4, 1. The second view is already lower and stays, the third is above
    // it and is put right under it, the fourth is lower than both and stays. One call to
    // stackUnder is enough.
    for (qsizetype i = 1; i < views.size(); ++i) {
        const qsizetype at = place.value(views.at(i));
        if (at < lowest)
            lowest = at;
        else
            views.at(i)->stackUnder(views.at(i - 1));
    }
}

ClipView* TimelineViewBuilder::createClipView(const std::shared_ptr<CommonClip>& clip, int clipIndex,
                                              const CommonClip* preVideoClip, TrackRef track) const
{
    ClipView* view = isMainTrackClipType(clip->clipType()) ? new VideoClipView : new ClipView;
    setUpClipView(*view, clip, clipIndex, preVideoClip, track);
    return view;
}

void TimelineViewBuilder::setUpClipView(ClipView& view, const std::shared_ptr<CommonClip>& clip, int clipIndex,
                                        const CommonClip* preVideoClip, TrackRef track) const
{
    // The geometry comes first because the transition below is placed from the view's width.
    view.setGeometry(_geometry.clipViewFrameByClip(*clip, track.kind));
    if (auto* videoView = qobject_cast<VideoClipView*>(&view)) {
        setUpTransitionView(*videoView, *clip);
        videoView->setPreTransitionWidth(preTransitionWidth(preVideoClip));
        const auto* videoClip = dynamic_cast<const VideoClip*>(clip.get());
        videoView->setCanDetachAudio(videoClip && videoClip->audioClip());
    }
    view.setDelegate(_delegate);
    view.setFocus(clip->focus());
    view.setClipType(clip->clipType());
    view.setTrackType(track.kind);
    view.setClipIndex(clipIndex);
    view.setPiptrackIndex(track.index);
    view.setImgThumb(_thumbnails.thumbnailOf(clip));
    view.setStrName(clip->name());
    setTrimPixels(view, *clip);
    view.setMotionFlag(hasMotion(*clip));
}

void TimelineViewBuilder::setUpTransitionView(VideoClipView& view, const CommonClip& clip) const
{
    TransitionView* transition = view.transitionView();
    // A transition view that exists already has its delegate and its parent, so only its focus and
    // frame are brought up to date.
    const bool made = !transition;
    if (made) {
        if (!hasTransition(clip))
            return;
        transition = new TransitionView;
        transition->setDelegate(_delegate);
    }
    // The cast needs a VideoClip: hasTransition has proved it for a transition made just now, and
    // keptViewOf checks it for a view it hands back.
    transition->setFocus(static_cast<const VideoClip&>(clip).transFocus());
    placeTransitionView(*transition, clip, view.width());
    if (made)
        view.setTransitionView(transition);  // shown when it has the focus
}

// The transition ends where its clip's view ends, so that a rebuild and a zoom place it alike.
void TimelineViewBuilder::placeTransitionView(TransitionView& transition, const CommonClip& clip, int clipWidth) const
{
    const auto& videoClip = static_cast<const VideoClip&>(clip);
    // Example: on a view 200 pixels wide a transition of 40 pixels starts at x = 160 and ends at
    // the view's right edge.
    const int width = _geometry.timeToPixel(videoClip.transitionDuration());
    transition.setGeometry(clipWidth - width, 0, width, kTransitionHeight);
    // What may still be added, not the full limit: with a duration of 1000 and a maximum of 3000
    // it is the width of 2000.
    transition.setMaxRigthTrimPixel(
        _geometry.timeToPixel(videoClip.maxTransitionDuration() - videoClip.transitionDuration()));
}

int TimelineViewBuilder::preTransitionWidth(const CommonClip* preVideoClip) const
{
    // Casting a null pointer gives null, so the first clip and the clips of other tracks come out
    // as 0.
    const auto* previous = dynamic_cast<const VideoClip*>(preVideoClip);
    return previous && previous->transitionResource() ? _geometry.timeToPixel(previous->transitionDuration()) : 0;
}

void TimelineViewBuilder::setTrimPixels(ClipView& view, const CommonClip& clip) const
{
    view.setMinLeftTrimPixel(_geometry.timeToPixel(clip.minLeftTrim()));
    view.setMaxRigthTrimPixel(_geometry.timeToPixel(clip.maxRightTrim()));
}

MarkTrackView* TimelineViewBuilder::createMarkTrackView(const TrackView& row) const
{
    auto* head = new MarkTrackView;
    head->resize(kHeadWidth, row.height());
    // isHidden tells whether the row itself was hidden, so a row in a window not yet shown still
    // gets a visible head.
    if (row.isHidden())
        head->hide();
    head->setImage(
        SlicesManager::defaultManager().sliceNamed(headSliceName(row.trackType()), TimelineSlices::configuration()));
    head->setAccessibleName(trackAccessibleName(row.trackRef()));
    return head;
}

QString TimelineViewBuilder::headSliceName(TrackType trackType)
{
    switch (trackType) {
    case TrackType::Video: return QStringLiteral("timeline-videotrack");
    case TrackType::Effect: return QStringLiteral("timeline-effecttrack");
    case TrackType::PIP: return QStringLiteral("timeline-piptrack");
    case TrackType::Title: return QStringLiteral("timeline-titletrack");
    case TrackType::Audio: return QStringLiteral("timeline-audiotrack");
    case TrackType::Record: return QStringLiteral("timeline-recordtrack");
    case TrackType::Music: return QStringLiteral("timeline-musictrack");
    default: return {};
    }
}

void TimelineViewBuilder::reframeClipView(ClipView& view) const
{
    const std::shared_ptr<CommonClip> clip = TimelineGeometry::clipOfView(view);
    if (!clip)
        return;
    // As in a full set-up, the new frame has to be in place before the transition is put at its
    // end.
    view.setGeometry(_geometry.clipViewFrameByClip(*clip, view.trackType()));
    setTrimPixels(view, *clip);
    auto* videoView = qobject_cast<VideoClipView*>(&view);
    if (!videoView)
        return;
    if (TransitionView* transition = videoView->transitionView())
        placeTransitionView(*transition, *clip, view.width());
    if (videoView->preTransitionWidth() != 0) {
        const ClipList clips = CommonTimeline::defaultCommonTimeline().allClipByTrackType({view.trackType(), 0});
        const int previous = view.clipIndex() - 1;
        // The index dates from the last build while the list is the model's present one, so it may
        // lie past the end. The first clip gives -1 and is left out as well.
        if (previous >= 0 && previous < clips.size())
            videoView->setPreTransitionWidth(preTransitionWidth(clips.at(previous).get()));
    }
}

void TimelineViewBuilder::takeMadeThumbnail(ClipView& view, const CommonClip& clip) const
{
    // A view that already has a picture keeps it, even when another one has been made for the clip
    // since.
    if (view.imgThumb().isNull())
        view.setImgThumb(_thumbnails.madeThumbnailOf(&clip));
}

bool TimelineViewBuilder::hasMotion(const CommonClip& clip)
{
    std::shared_ptr<CommonResource> motion;
    if (const auto* videoClip = dynamic_cast<const VideoClip*>(&clip))
        motion = videoClip->motion();
    else if (const auto* pipClip = dynamic_cast<const PIPClip*>(&clip))
        motion = pipClip->getMotionResource();
    // A clip that is neither a VideoClip nor a PIPClip leaves `motion` null and counts as still.
    return motion && !motion->isNoMotion();
}
