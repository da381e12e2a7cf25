// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/clips/CommonClip.h"
#include "model/project/TrackType.h"
#include "timeline/ClipThumbnails.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class ClipView;
class ClipViewDelegate;
class CommonTrack;
class KeptClipViews;
class MarkTrackView;
class TimelineGeometry;
class TrackView;
class TransitionView;
class VideoClipView;

// Makes the timeline's views from the project model: a row per track, a clip view per clip
// (a VideoClipView with its transition for the main track's video and image clips), a head
// per shown row, and puts clip views back in place after the zoom changed. The views it makes
// report to `delegate`; they hold no model data beyond their clip's indexes.
class TimelineViewBuilder {
public:
    TimelineViewBuilder(const TimelineGeometry& geometry, ClipViewDelegate* delegate)
        : _geometry(geometry), _delegate(delegate)
    {
    }

    // How far a track's content has come (ITrack::GetContentRevision of the track and of its
    // sound track): it moves with every change of the track's clips, their places and settings.
    using TrackRevisions = std::pair<uint64_t, uint64_t>;
    static TrackRevisions revisionsOf(const CommonTrack& track);

    // A row of `trackType`; `trackIndex` is kept for picture-in-picture rows only.
    TrackView* createTrackView(const QRect& frame, TrackRef track) const;
    // The clip views of the clips on `row`'s track, children of the row, in clip order, an
    // earlier clip above a later one where they meet. A view `kept` from the last rebuild for
    // the same clip on this row is set up again as a new one would be; the others are made,
    // from the last clip to the first; the row's views are kept in `kept` for the next build.
    // A row whose track `revisions` have not moved since its last build, with the same clips at
    // the same zoom, keeps its views as they are but for the selection (which changes outside
    // the track; thumbnails made later reach the views as they come): an edit sets up only the
    // rows of the tracks it changed. A row set up is drawn again in full; a kept one only where
    // its views changed.
    QList<ClipView*> createClipViews(const ClipList& clips, TrackView& row, KeptClipViews* kept = nullptr,
                                     std::optional<TrackRevisions> revisions = std::nullopt) const;
    // The view of `clip`, the `clipIndex`-th of its track; `preVideoClip` is the main-track
    // clip before it (null elsewhere and for the first clip).
    ClipView* createClipView(const std::shared_ptr<CommonClip>& clip, int clipIndex, const CommonClip* preVideoClip,
                             TrackRef track) const;
    // The row of `view` (null: none) is set up in full on the next rebuild, not kept as it is.
    void forgetRowOf(const ClipView* view) const;
    // The head of a shown row: the row's height, 48 wide, the icon of its track type.
    MarkTrackView* createMarkTrackView(const TrackView& row) const;
    // The icon's slice: "timeline-videotrack" ... "timeline-musictrack"; empty for an unknown
    // type.
    static QString headSliceName(TrackType trackType);

    // Frame, trim limits and transition of `view` from its model clip at the current zoom,
    // as a fresh build would make them. A view whose clip is gone is left alone.
    void reframeClipView(ClipView& view) const;
    // Media have pictures now that had none (media read before the resource library started
    // have none until the library stands in for them, a project's media get theirs after it
    // opens): the thumbnails of the clips that found none are made again, on later turns.
    // The rows are set up in full on the next rebuild too (the library's start may have given
    // the clips other resources without moving their tracks' revisions).
    void retryMissingThumbnails() const
    {
        _rows.clear();
        _thumbnails.retryMissing();
    }
    // Gives `view` the thumbnail of `clip` when it has been made since the view was (thumbnails
    // are made on the event loop after the views); asks for none.
    void takeMadeThumbnail(ClipView& view, const CommonClip& clip) const;
    // `made` runs on the main thread whenever thumbnails have been made, with their clips.
    void whenThumbnailsMade(ClipThumbnails::Made made) const { _thumbnails.whenMade(std::move(made)); }

    // Ends a rebuild that showed `shown` clips: the views of rows kept as they were lose the
    // gesture state mouse events left on them, and the thumbnails of clips no longer shown
    // (on no row still there) may be forgotten.
    void endRebuild(qsizetype shown) const;

    // Whether the clip carries a motion that moves it (an image clip's or a picture-in-picture
    // clip's, other than the still ones).
    static bool hasMotion(const CommonClip& clip);

private:
    // Everything a view shows of `clip` (see createClipView), on a new view or a kept one.
    void setUpClipView(ClipView& view, const std::shared_ptr<CommonClip>& clip, int clipIndex,
                       const CommonClip* preVideoClip, TrackRef track) const;
    // The transition of `clip` on its view: the kept one placed again, a new one, or none.
    void setUpTransitionView(VideoClipView& view, const CommonClip& clip) const;
    // What a view shows of its clip, but for where it stands: the engine clip's data, the
    // transition after a main-track clip, whether its sound can be detached.
    struct ClipMark {
        uint64_t revision = 0;
        const IClip* transition = nullptr;
        uint64_t transitionRevision = 0;
        bool sound = false;
        int64_t position = 0;

        bool sameButPosition(const ClipMark& other) const
        {
            return revision == other.revision && transition == other.transition
                   && transitionRevision == other.transitionRevision && sound == other.sound;
        }
    };
    static QList<ClipMark> marksOf(const ClipList& clips);
    // What a row was last built from.
    struct BuiltRow {
        ClipList clips;
        QList<QPointer<ClipView>> views;  // views[i] shows clips[i]
        QList<ClipView*> shownViews;      // the same, while the row's children have not changed
        QList<ClipMark> marks;            // marks[i] is that of clips[i]
        TrackRevisions revisions;
        double zoom = 0;
        QPointer<TrackView> row;
        uint64_t childChanges = 0;      // TrackView::childChanges() of the row when its views were listed
        QList<quint8> selection;        // selectionOf(clips[i]) as views[i] shows it
        uint64_t selectionChanges = 0;  // CommonClip::selectionChanges() when the views took it
    };
    // A clip's selection and its transition's, as bits 0 and 1.
    static quint8 selectionOf(const CommonClip& clip);
    static QList<quint8> selectionOf(const ClipList& clips);
    // The views of the row's last build when it was built from the same clips at the same
    // revisions and zoom, given the clips' selection; none when any of them is
    // gone or has left the row.
    std::optional<QList<ClipView*>> unchangedRowViews(const ClipList& clips, TrackView& row,
                                                      TrackRevisions revisions) const;
    // Gives the views of an unchanged row whose clips' selection changed since they took it
    // their clips' selection.
    static void reselect(const ClipList& clips, const QList<ClipView*>& views, BuiltRow& built);
    // For a row built before at the same zoom whose clips changed, the views of its last build
    // whose clips still show the same (marked `marks`) between the same neighbours, all moved
    // alike: views[i] for clips[i], null for the clips to set up.
    QList<ClipView*> viewsOfUnchangedClips(const ClipList& clips, const QList<ClipMark>& marks,
                                           const TrackView& row) const;
    // The view of an unchanged clip `clip`, now the `clipIndex`-th: moved, given its index,
    // selection and thumbnail; set up in full when its width changed.
    void moveUnchangedClipView(ClipView& view, const std::shared_ptr<CommonClip>& clip, int clipIndex,
                               const CommonClip* preVideoClip, TrackRef track) const;
    // A kept view of `clip` on `row` that a new view of it would match, ready to be set up.
    static ClipView* keptViewOf(const CommonClip& clip, const TrackView& row, KeptClipViews& kept);
    // Leaves no state of a gesture on a view that is set up again.
    static void startsAfresh(ClipView& view);
    // Restacks the row's views when kept and new ones do not lie as a build from the last
    // clip to the first would leave them.
    static void stackInClipOrder(const QList<ClipView*>& views);
    // The trim limits of a clip view, in pixels.
    void setTrimPixels(ClipView& view, const CommonClip& clip) const;
    // The transition's frame and how far it may grow, at the end of a clip `clipWidth` wide.
    void placeTransitionView(TransitionView& transition, const CommonClip& clip, int clipWidth) const;
    int preTransitionWidth(const CommonClip* preVideoClip) const;

    const TimelineGeometry& _geometry;
    ClipViewDelegate* _delegate;
    mutable ClipThumbnails _thumbnails;
    mutable QHash<const TrackView*, BuiltRow> _rows;
    mutable QList<const TrackView*> _rowsKeptAsTheyWere;  // in the rebuild under way
};
