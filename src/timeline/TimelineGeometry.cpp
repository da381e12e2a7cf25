// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/TimelineGeometry.h"

#include "model/clips/VideoClip.h"
#include "model/project/CommonTimeline.h"
#include "model/project/TimelineRuler.h"
#include "timeline/ClipView.h"
#include "timeline/TimelineView.h"
#include "timeline/TransitionView.h"

#include <algorithm>

namespace {

const TimelineRuler& ruler()
{
    return TimelineRuler::timelineRuler();
}

}  // namespace

int TimelineGeometry::trackOrClipHeightByTrackType(TrackType trackType)
{
    // Heights in pixels; track types not named here share the default.
    switch (trackType) {
    case TrackType::Video: return 69;
    case TrackType::PIP: return 58;
    default: return 26;
    }
}

std::shared_ptr<CommonClip> TimelineGeometry::clipOfView(const ClipView& view)
{
    const ClipList clips =
        CommonTimeline::defaultCommonTimeline().allClipByTrackType({view.trackType(), view.piptrackIndex()});
    // View and model are matched by track and index alone, so a view whose index no longer fits
    // the track gives null.
    const int index = view.clipIndex();
    return index >= 0 && index < clips.size() ? clips.at(index) : nullptr;
}

int TimelineGeometry::timeToPixel(qint64 time) const
{
    return ruler().timeToPixel(time);
}

qint64 TimelineGeometry::pixelToModeTime(int x) const
{
    const qint64 time = ruler().pixelToTime(x);
    // Drops the part of a frame, towards zero. If kFrameTime were 40, a time of 130 would become
    // 120.
    return time - time % kFrameTime;
}

std::optional<qint64> TimelineGeometry::edgeTimeOfView(const ClipView& view, int x) const
{
    const int left = view.x();
    const int right = left + view.width();
    const TransitionView* transition = view.transitionView();
    const bool onTransition = transition && x == left + transition->x();
    // The pixel test comes first, so the model is asked only when x is on an edge. The times
    // returned are the model's own, not rounded to frames.
    if (x != left && x != right && !onTransition)
        return std::nullopt;
    const std::shared_ptr<CommonClip> clip = clipOfView(view);
    if (!clip)
        return std::nullopt;
    if (x == left)
        return clip->position();
    if (x == right)
        return clip->position() + clip->duration();
    const auto* videoClip = dynamic_cast<const VideoClip*>(clip.get());
    const qint64 transitionLength = videoClip ? videoClip->transitionDuration() : 0;
    // A transition's left edge is the clip's end less its length: 1000 + 4000 - 600 = 4400.
    return clip->position() + clip->duration() - transitionLength;
}

qint64 TimelineGeometry::findTimeByPositionPixel(int x) const
{
    // The first view with an edge at x decides, also where two clips meet on one pixel. A negative
    // edge time falls back to the time of the pixel.
    for (const ClipView* view : _trackArea.arrClipViews()) {
        if (const std::optional<qint64> edge = edgeTimeOfView(*view, x))
            return *edge < 0 ? pixelToModeTime(x) : *edge;
    }
    return pixelToModeTime(x);
}

qint64 TimelineGeometry::timeOfClipView(const ClipView* view, int x) const
{
    const std::shared_ptr<CommonClip> clip = view ? clipOfView(*view) : nullptr;
    if (!clip)
        return findTimeByPositionPixel(x);
    const int left = view->x();
    if (x == left)
        return clip->position();
    if (x == left + view->width())
        return clip->position() + clip->duration();
    // Only the offset inside the clip is rounded to frames, so a clip that starts between frames
    // keeps its own grid. With a frame of 40, a clip at 1010 and an offset of 130 give 1010 + 120
    // = 1130.
    return clip->position() + pixelToModeTime(x - left);
}

int TimelineGeometry::videoTrackLengthPixel() const
{
    const ClipList clips = CommonTimeline::defaultCommonTimeline().allClipByTrackType({TrackType::Video, 0});
    if (clips.isEmpty())
        return 0;
    // Takes the end of the last clip in the list, which relies on the track's clips being in time
    // order.
    return timeToPixel(clips.last()->position() + clips.last()->duration());
}

int TimelineGeometry::timelineLengthToPixel() const
{
    return timeToPixel(CommonTimeline::defaultCommonTimeline().timelineLength());
}

int TimelineGeometry::minMovingOffsetDistance() const
{
    // When zoomed out so far that a frame is narrower than a pixel, the conversion can give 0; a
    // move still needs a step of at least one pixel. The trimming distance below has no such
    // minimum.
    return std::max(1, timeToPixel(kFrameTime));
}

int TimelineGeometry::minTrimmingOffsetDistance() const
{
    return timeToPixel(kFrameTime);
}

std::optional<TimelineGeometry::VideoClipAt> TimelineGeometry::curVideoClipIndexByPosition(int x) const
{
    const ClipList clips = CommonTimeline::defaultCommonTimeline().allClipByTrackType({TrackType::Video, 0});
    if (clips.isEmpty())
        return std::nullopt;
    const qint64 time = ruler().pixelToTime(x);
    for (int i = 0; i < clips.size(); ++i) {
        const CommonClip& clip = *clips.at(i);
        // Both ends are included, so a shared edge belongs to the earlier clip: with clips 0 to
        // 2000 and 2000 to 5000, time 2000 gives index 0. A time in no clip gets the last one.
        if (clip.position() <= time && time <= clip.position() + clip.duration())
            return VideoClipAt{clips.at(i), i};
    }
    return VideoClipAt{clips.last(), static_cast<int>(clips.size()) - 1};
}

QRect TimelineGeometry::clipViewFrameByClip(const CommonClip& clip, TrackType trackType) const
{
    const int x = timeToPixel(clip.position());
    // Width is the difference of two converted positions, not the converted duration, so that
    // adjoining clips meet without a gap or overlap. At 10 ms per pixel, rounding down, a clip
    // from 15 to 30 spans pixels 1 to 3 and is 2 wide, while its 15 ms alone would give 1.
    const int width = timeToPixel(clip.position() + clip.duration()) - x;
    return QRect(x, 0, width, trackOrClipHeightByTrackType(trackType));
}
