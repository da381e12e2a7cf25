// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/GraphBuilder.h"

#include "engine/program/Clip.h"
#include "engine/program/ClipRenderKeys.h"
#include "engine/program/ClipSettings.h"
#include "engine/interfaces/INLEService.h"
#include "engine/render/ClipFilters.h"
#include "engine/render/FrameTime.h"
#include "engine/render/PipProperties.h"
#include "engine/render/TitleClipProducer.h"
#include "engine/titles/ClipCaption.h"

#include <mlt++/Mlt.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace render {
namespace {

using Streams = ResourceServices::Streams;

const TrackSnapshot* findTrack(const TimelineSnapshot& snapshot, bool video, int32_t kind, int32_t level)
{
    for (const TrackSnapshot& track : snapshot.tracks) {
        if (track.inVideoGroup == video && track.kind == kind && (level < 0 || track.level == level))
            return &track;
    }
    return nullptr;
}

// The enabled tracks of one group and kind, by level (ties in group order).
std::vector<const TrackSnapshot*> enabledTracks(const TimelineSnapshot& snapshot, bool video, int32_t kind,
                                                const TrackSnapshot* except = nullptr)
{
    std::vector<const TrackSnapshot*> found;
    for (const TrackSnapshot& track : snapshot.tracks) {
        if (track.enabled && track.inVideoGroup == video && track.kind == kind && &track != except)
            found.push_back(&track);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const TrackSnapshot* a, const TrackSnapshot* b) { return a->level < b->level; });
    return found;
}

// Whether two clips render alike: everything but the thumbnail size, which renders nothing (the
// timeline sets it on a project's clips as it draws them, after their first graph).
bool sameData(const engine::ClipData& a, const engine::ClipData& b)
{
    return a.kind == b.kind && a.resource == b.resource && a.sourceStart == b.sourceStart && a.sourceEnd == b.sourceEnd
           && a.originalDuration == b.originalDuration && a.speed == b.speed && a.settings == b.settings;
}

// Whether a title clip draws other titles than `was` (titlesOf). Its own titles live in its
// settings, which sameData compares already: only titles read from its caption resource can
// change behind the same clip data, and only those are worked out again.
bool titlesChanged(const ClipSnapshot& clip, const QByteArray& was)
{
    static const QString ownTitles = QString::fromLatin1(engine::ClipCaption::kTitlesKey);
    return clip.data.kind == NLE_CLIP_TITLE && !clip.data.settings.value(ownTitles).isValid() && titlesOf(clip) != was;
}

int64_t startOf(const ClipSnapshot& clip)
{
    return framesFromMilliseconds(clip.position);
}

int64_t endOf(const ClipSnapshot& clip)
{
    return framesFromMilliseconds(clip.position + clip.duration);
}

// Whether a track lays the clip at all (transition clips lie over the clips they mix).
bool isLaid(const ClipSnapshot& clip)
{
    return clip.data.kind != NLE_CLIP_TRANSITION && endOf(clip) > startOf(clip);
}

// A long track is laid as a row of segments (see layTrack). A segment closes before a clip
// picked by the clip's own data once it holds kMinSegmentClips clips, and before any clip once
// it holds kMaxSegmentClips: boundaries follow the clips, not their count, so an edit that
// adds or removes a clip moves no boundary past the next picked clip, and the later segments
// are laid as before. Small segments keep what an edit rebuilds small: every change of an MLT
// playlist walks all its entries.
constexpr std::size_t kMinSegmentClips = 6;
constexpr std::size_t kMaxSegmentClips = 16;
constexpr uint64_t kBoundarySpread = 8;  // one clip in this many is picked
// A track holds its segments in rows of this many (see appendSegment).
constexpr int kSegmentsPerRow = 16;

bool picked(const ClipSnapshot& clip)
{
    // The clip's times in its source and on the timeline, never where it lies.
    uint64_t hash = uint64_t(clip.data.kind);
    for (const int64_t value : {clip.data.sourceStart, clip.data.sourceEnd, clip.duration}) {
        hash = (hash ^ uint64_t(value)) * 0x9E3779B97F4A7C15ull;
        hash ^= hash >> 31;
    }
    return hash % kBoundarySpread == 0;
}

// Whether a segment that holds `clips` clips closes before `next`, a clip laid at or after
// its end.
bool closesBefore(std::size_t clips, const ClipSnapshot& next)
{
    return clips >= kMaxSegmentClips || (clips >= kMinSegmentClips && picked(next));
}

}  // namespace

GraphBuilder::GraphBuilder(Mlt::Profile& profile, ResourceServices& services, bool withSound)
    : _profile(profile), _services(services), _withSound(withSound)
{
}

std::unique_ptr<Mlt::Producer> GraphBuilder::cut(const ClipSnapshot& clip, Streams streams, CutSpan span, bool mixed)
{
    const int64_t frames = span.frames;
    const int64_t skip = span.skip;
    const int64_t at = span.at;
    // At another speed the producer's frames are the clip's frames: the source start moves too.
    const double speed = ClipFilters::speedOf(clip);
    std::shared_ptr<Mlt::Producer> parent;
    if (clip.data.kind == NLE_CLIP_TITLE) {
        QByteArray titles = titlesOf(clip);
        parent = titleClipProducer(_profile, clip, titles);
        if (_laying)  // its titles can change behind the same clip data: the segment notes them
            _layingTitles[&clip] = std::move(titles);
    }
    if (!parent)
        parent = segmentParent(mediaProducer(clip.data.resource.get(), streams, speed, {at, at + frames}));
    if (!parent || frames <= 0)
        return nullptr;
    const int64_t start = engine::Clip::isMediaKind(clip.data.kind)
                              ? framesFromMilliseconds(std::llround(clip.data.sourceStart / speed))
                              : 0;
    const int64_t in = start + skip;
    std::unique_ptr<Mlt::Producer> made(parent->cut(static_cast<int>(in), static_cast<int>(in + frames - 1)));
    made = ClipFilters::withFilters(_profile, std::move(made), clip, start, streams != Streams::Sound,
                                    streams != Streams::Picture, mixed);
    if (_carryingLooks)
        carryLook(*made, clip, in, frames);
    return made;
}

void GraphBuilder::carryLook(Mlt::Producer& made, const ClipSnapshot& clip, int64_t in, int64_t frames)
{
    Mlt::Filter look(_profile, "editor_pip_clip");
    PipProperties::set(look, clip.data.settings);
    ClipFilters::attach(made, look, in, in + frames - 1);
    // A mask is read from its file once per filter: a segment with one is not taken over, so
    // that a mask changed on disk is seen by the next graph.
    if (clip.data.settings.contains(QLatin1String(engine::kPipMaskKey)))
        _laying.reset();
}

std::shared_ptr<Mlt::Producer> GraphBuilder::segmentParent(const std::shared_ptr<Mlt::Producer>& producer)
{
    if (!producer)
        return nullptr;
    // The first cut is made from the producer itself: the segment then watches it once, as
    // it would watch the playlist.
    const auto [known, first] = _segmentParents.try_emplace(producer);
    if (first)
        return producer;
    std::shared_ptr<Mlt::Producer>& parent = known->second;
    if (!parent) {
        auto whole = std::make_shared<Mlt::Playlist>(_profile);
        whole->append(*producer);
        parent = whole;
    }
    return parent;
}

std::shared_ptr<Mlt::Producer> GraphBuilder::mediaProducer(INLEResource* resource, Streams streams, double speed,
                                                           ResourceServices::Span span)
{
    std::shared_ptr<Mlt::Producer> made;
    if (_prefetched.empty()) {
        made = _services.producer(resource, streams, speed, span);
    } else {
        made = std::move(_prefetched.front());
        _prefetched.pop_front();
    }
    if (_laying && ResourceServices::rendersFixedProducer(resource))
        _laying->producers.push_back({resource, speed, {span.start - _origin, span.end - _origin}, made});
    else
        _laying.reset();
    return made;
}

std::optional<INLEResource*> GraphBuilder::mixOf(const Mixer& mixer, int64_t end)
{
    const std::optional<INLEResource*> found = mixer(end);
    if (_laying && (!found || ResourceServices::rendersFixedTransition(*found)))
        _laying->mixes.emplace_back(end - _origin, found);
    else
        _laying.reset();
    return found;
}

bool GraphBuilder::laysAsBefore(const Segment& kept, const std::vector<ClipSnapshot>& clips, LayingPoint from,
                                const Mixer& mixer)
{
    const std::size_t index = from.clip;
    const int64_t origin = from.frame;
    const std::size_t next = index + kept.clips.size();
    if (next > clips.size())
        return false;
    for (std::size_t offset = 0; offset < kept.clips.size(); ++offset) {
        const ClipSnapshot& clip = clips[index + offset];
        const Segment::Clip& was = kept.clips[offset];
        if (startOf(clip) - origin != was.start || endOf(clip) - origin != was.end || clip.duration != was.duration
            || !sameData(clip.data, was.data) || titlesChanged(clip, was.titles))
            return false;
    }
    // The clip after it must close it again.
    if (next < clips.size()
        && (!isLaid(clips[next]) || startOf(clips[next]) < origin + kept.length
            || !closesBefore(kept.placed.size(), clips[next])))
        return false;
    return std::all_of(kept.mixes.begin(), kept.mixes.end(),
                       [&](const auto& mix) { return mixer && mixer(mix.first + origin) == mix.second; });
}

bool GraphBuilder::reuseSegment(Mlt::Playlist& playlist, const std::vector<ClipSnapshot>& clips, std::size_t& index,
                                int64_t& cursor, Streams streams, const Mixer& mixer, std::vector<Placed>& placed)
{
    if (index >= clips.size())
        return false;
    const auto [from, to] = _previousSegments.equal_range(
        {segmentKind(streams), clips[index].data.resource.get(), startOf(clips[index]) - cursor});
    const auto found = std::find_if(from, to, [&](const auto& entry) {
        return laysAsBefore(entry.second, clips, {index, cursor}, mixer);
    });
    if (found == to)
        return false;
    // Its cuts must get the decoders they had: ask for them as laying it would.
    const Segment& kept = found->second;
    std::vector<std::shared_ptr<Mlt::Producer>> made;
    for (const Segment::ProducerCall& call : kept.producers)
        made.push_back(
            _services.producer(call.resource, streams, call.speed, {call.span.start + cursor, call.span.end + cursor}));
    if (!std::equal(made.begin(), made.end(), kept.producers.begin(),
                    [](const auto& producer, const Segment::ProducerCall& call) { return producer == call.made; })) {
        _prefetched.assign(made.begin(), made.end());
        return false;
    }
    appendSegment(playlist, kept.playlist);
    for (const Segment::Item& item : kept.placed)
        placed.push_back({&clips[index + item.clip], item.start + cursor, item.end + cursor});
    index += kept.clips.size();
    cursor += kept.length;
    _segments.insert(_previousSegments.extract(found));
    ++_kept;
    return true;
}

void GraphBuilder::beginSegment(LayingPoint from, const std::vector<Placed>& placed)
{
    _laying = Segment{};
    _layingTitles.clear();
    _origin = from.frame;
    _first = from.clip;
    _firstPlaced = placed.size();
}

void GraphBuilder::keepSegment(const std::shared_ptr<Mlt::Playlist>& segment, Streams streams,
                               const std::vector<ClipSnapshot>& clips, LayingPoint end,
                               const std::vector<Placed>& placed)
{
    const std::size_t next = end.clip;
    const int64_t cursor = end.frame;
    if (!_laying || next <= _first)
        return;
    Segment& kept = *_laying;
    kept.playlist = segment;
    for (std::size_t index = _first; index < next; ++index) {
        const ClipSnapshot& clip = clips[index];
        const auto titles = _layingTitles.find(&clip);
        kept.clips.push_back({clip.data, startOf(clip) - _origin, endOf(clip) - _origin, clip.duration,
                              titles == _layingTitles.end() ? QByteArray() : titles->second});
    }
    for (std::size_t item = _firstPlaced; item < placed.size(); ++item)
        kept.placed.push_back({static_cast<std::size_t>(placed[item].clip - &clips[_first]),
                               placed[item].start - _origin, placed[item].end - _origin});
    kept.length = cursor - _origin;
    _segments.emplace(
        SegmentKey{segmentKind(streams), clips[_first].data.resource.get(), startOf(clips[_first]) - _origin},
        std::move(kept));
}

void GraphBuilder::appendSegment(Mlt::Playlist& track, const std::shared_ptr<Mlt::Playlist>& segment)
{
    _rowSegments.push_back(segment);
    if (_rowSegments.size() >= kSegmentsPerRow)
        closeRow(track);
}

void GraphBuilder::closeRow(Mlt::Playlist& track)
{
    if (_rowSegments.empty())
        return;
    std::vector<const Mlt::Playlist*> key;
    for (const std::shared_ptr<Mlt::Playlist>& segment : _rowSegments)
        key.push_back(segment.get());
    Row row;
    if (const auto found = _previousRows.find(key); found != _previousRows.end()) {
        row = std::move(found->second);
        _previousRows.erase(found);
        ++_keptRows;
    } else {
        row.playlist = std::make_shared<Mlt::Playlist>(_profile);
        for (const std::shared_ptr<Mlt::Playlist>& segment : _rowSegments)
            row.playlist->append(*segment);
        row.segments = std::move(_rowSegments);
    }
    _rowSegments.clear();
    track.append(*row.playlist);
    _rows.emplace(std::move(key), std::move(row));
}

int GraphBuilder::segmentKind(Streams streams) const
{
    return int(streams) * 2 + int(_carryingLooks);
}

void GraphBuilder::layTrack(Mlt::Playlist& playlist, const TrackSnapshot& track, Streams streams, const Mixer& mixer)
{
    // Every change of an MLT playlist walks all its entries, so a long track is laid as rows
    // of segments of a few clips each, closed at a clean cut (never inside a mix); that keeps
    // building close to linear in the number of clips as long as there are cuts.
    const std::vector<ClipSnapshot>& clips = track.clips;
    std::vector<Placed> placed;
    int64_t cursor = 0;          // where the track ends so far, in frames
    int lastClipIndex = -1;      // the segment entry of the last clip, while nothing follows it
    int64_t lastClipFrames = 0;  // what is left of that entry after its own mixes
    bool opening = true;         // the next clip opens a segment
    auto segment = std::make_shared<Mlt::Playlist>(_profile);
    const auto closeSegment = [&](std::size_t next) {
        if (segment->count() > 0) {
            appendSegment(playlist, segment);
            keepSegment(segment, streams, clips, {next, cursor}, placed);
        }
        _laying.reset();
        segment = std::make_shared<Mlt::Playlist>(_profile);
        _segmentParents.clear();
        opening = true;
    };

    for (std::size_t index = 0; index < clips.size();) {
        const ClipSnapshot& clip = clips[index];
        const bool laid = isLaid(clip);
        int64_t start = startOf(clip);
        const int64_t end = endOf(clip);
        if (!opening && laid && start >= cursor && closesBefore(placed.size() - _firstPlaced, clip)) {
            closeSegment(index);
            lastClipIndex = -1;
        }
        if (opening) {
            if (reuseSegment(playlist, clips, index, cursor, streams, mixer, placed))
                continue;
            opening = false;
            beginSegment({index, cursor}, placed);
        }
        ++index;
        if (!laid)
            continue;
        if (start < cursor) {
            const int64_t overlap = cursor - start;
            const bool mixable = lastClipIndex >= 0 && lastClipIndex == segment->count() - 1 && overlap < lastClipFrames
                                 && overlap < end - start;
            const std::optional<INLEResource*> mixing = mixable && mixer ? mixOf(mixer, cursor) : std::nullopt;
            std::unique_ptr<Mlt::Transition> transition = mixing ? _services.transition(*mixing) : nullptr;
            std::unique_ptr<Mlt::Producer> made =
                transition ? cut(clip, streams, {end - start, 0, start}, true) : nullptr;
            if (made) {
                segment->append(*made);
                if (segment->mix(lastClipIndex, static_cast<int>(overlap), transition.get()) == 0) {
                    lastClipIndex = segment->count() - 1;
                    lastClipFrames = end - start - overlap;
                    placed.push_back({&clip, start, end});
                    cursor = end;
                    continue;
                }
                segment->remove(segment->count() - 1);
            }
            if (end <= cursor)
                continue;    // wholly under the earlier clip
            start = cursor;  // the earlier clip keeps the overlap; this one loses its head
        }
        const int64_t skip = start - startOf(clip);
        std::unique_ptr<Mlt::Producer> made = cut(clip, streams, {end - start, skip, start}, bool(mixer));
        if (!made)
            continue;
        if (start > cursor)
            segment->blank(static_cast<int>(start - cursor - 1));
        segment->append(*made);
        lastClipIndex = segment->count() - 1;
        lastClipFrames = end - start;
        // A source shorter than the clip (a file that changed on disk) is padded, so the
        // clips after it keep their times.
        const int64_t shortBy = (end - start) - made->get_playtime();
        if (shortBy > 0)
            segment->blank(static_cast<int>(shortBy - 1));
        placed.push_back({&clip, start, end});
        cursor = end;
    }
    closeSegment(clips.size());
    closeRow(playlist);
}

void GraphBuilder::addMainTrack(Mlt::Tractor& tractor, const TrackSnapshot* track, int64_t frames,
                                const std::vector<const TrackSnapshot*>& effects)
{
    _main = std::make_shared<Mlt::Playlist>(_profile);
    Mlt::Playlist& playlist = *_main;
    if (track && track->enabled) {
        // A transition clip lies over the end of the clip before it; find it by that end.
        std::map<int64_t, INLEResource*> transitionsByEnd;
        for (const ClipSnapshot& clip : track->clips) {
            if (clip.data.kind == NLE_CLIP_TRANSITION && clip.duration > 0)
                transitionsByEnd[framesFromMilliseconds(clip.position + clip.duration)] = clip.data.resource.get();
        }
        layTrack(playlist, *track, Streams::Picture, [&](int64_t end) -> std::optional<INLEResource*> {
            const auto found = transitionsByEnd.find(end);
            return found == transitionsByEnd.end() ? std::nullopt : std::optional<INLEResource*>(found->second);
        });
    }
    // The main track spans the whole timeline, so the tractor's length is the project's. Its
    // end is filled with black rather than a blank: overlays and titles need a picture to lie
    // on, and what they leave uncovered must be opaque black. Normalised like every clip, so
    // that an effect running past the last clip hands on its pictures in the format asked.
    const int64_t missing = frames - playlist.get_playtime();
    const std::unique_ptr<Mlt::Producer> black =
        missing > 0 ? ResourceServices::normalised(_profile, "color", QStringLiteral("black")) : nullptr;
    if (black)
        playlist.append(*black, 0, static_cast<int>(missing - 1));
    for (const TrackSnapshot* effect : effects)
        addEffects(playlist, *effect);
    tractor.set_track(playlist, 0);
}

void GraphBuilder::addEffects(Mlt::Playlist& main, const TrackSnapshot& track)
{
    // Attached to the main track rather than planted in the tractor: MLT has every frame of
    // every track pass each planted filter.
    for (const ClipSnapshot& clip : track.clips) {
        const int64_t start = framesFromMilliseconds(clip.position);
        const int64_t end = framesFromMilliseconds(clip.position + clip.duration);
        std::shared_ptr<Mlt::Filter> filter =
            end > start
                ? effectFilter(clip.data.resource.get(), engine::ClipSettings::effectValuesOf(clip.data.settings))
                : nullptr;
        if (!filter)
            continue;
        main.attach(*filter);
        filter->set_in_and_out(static_cast<int>(start), static_cast<int>(end - 1));
    }
}

std::shared_ptr<Mlt::Filter> GraphBuilder::effectFilter(INLEResource* effect, const std::vector<double>& values)
{
    // The effects come in the same order as last time, give or take the few an edit changed.
    constexpr std::size_t kLookAhead = 4;
    for (std::size_t index = 0; index < std::min(_lastEffects.size(), kLookAhead); ++index) {
        if (_lastEffects[index].resource.get() == effect && _lastEffects[index].values == values) {
            _effects.push_back(std::move(_lastEffects[index]));
            _lastEffects.erase(_lastEffects.begin(), _lastEffects.begin() + std::ptrdiff_t(index) + 1);
            ++_keptEffects;
            return _effects.back().filter;
        }
    }
    std::shared_ptr<Mlt::Filter> made = _services.filter(effect, values);
    if (made && ResourceServices::rendersFixedFilter(effect))
        _effects.push_back({ComPtr<INLEResource>(effect), values, made});
    return made;
}

void GraphBuilder::attachCrossfade(Mlt::Playlist& lane, int trackIndex, int64_t start, int64_t end, bool fadingIn)
{
    if (end <= start)
        return;
    // The overlaps come in the same order as last time, give or take the few an edit changed.
    constexpr std::size_t kLookAhead = 4;
    std::deque<Fade>& last = _lastLanes[trackIndex].fades;
    std::shared_ptr<Mlt::Filter> filter;
    for (std::size_t index = 0; index < std::min(last.size(), kLookAhead) && !filter; ++index) {
        if (last[index].frames == end - start && last[index].fadingIn == fadingIn) {
            filter = std::move(last[index].filter);
            last.erase(last.begin(), last.begin() + std::ptrdiff_t(index) + 1);
            ++_keptCrossfades;
        }
    }
    if (!filter)
        filter = ClipFilters::crossfade(_profile, end - start, fadingIn);
    lane.attach(*filter);
    filter->set_in_and_out(static_cast<int>(start), static_cast<int>(end - 1));
    _lanes[trackIndex].fades.push_back({end - start, fadingIn, std::move(filter)});
}

Mlt::Transition& GraphBuilder::plantOverTrack(Mlt::Tractor& tractor, int trackIndex, Planted& last, Planted& planted,
                                              const char* service)
{
    std::shared_ptr<Mlt::Transition> made = std::move(last[trackIndex]);
    if (made) {
        ++_keptTransitions;
    } else {
        made = std::make_shared<Mlt::Transition>(_profile, service);
        made->set("always_active", 1);
    }
    tractor.plant_transition(*made, 0, trackIndex);
    return *(planted[trackIndex] = std::move(made));
}

void GraphBuilder::mixSound(Mlt::Tractor& tractor, int trackIndex)
{
    plantOverTrack(tractor, trackIndex, _lastMixes, _mixes, "mix").set("sum", 1);
}

void GraphBuilder::takeOverTransitions(bool lastGraphFree)
{
    _lastMixes.clear();
    _lastOverlays.clear();
    _lastEffects.clear();
    _lastLanes.clear();
    if (lastGraphFree) {
        _lastMain = std::move(_main);
        _lastMixes = std::move(_mixes);
        _lastOverlays = std::move(_overlays);
        _lastEffects = std::move(_effects);
        _lastLanes = std::move(_lanes);
    }
    _mixes.clear();
    _overlays.clear();
    _effects.clear();
    _lanes.clear();
    _keptTransitions = 0;
    _keptEffects = 0;
    _keptCrossfades = 0;
    // Cut each from what it was planted on: planting it again connects it to the new graph,
    // which MLT refuses when it is still connected to the service planted before it.
    const auto cut = [](Mlt::Service& planted) { mlt_service_connect_producer(planted.get_service(), nullptr, 0); };
    for (auto& [track, mix] : _lastMixes)
        cut(*mix);
    for (auto& [track, overlay] : _lastOverlays)
        cut(*overlay);
    // An effect and a crossfade are attached to a track rather than planted: taken off it.
    if (_lastMain)
        detachAll(*_lastMain, _lastEffects);
    _lastMain.reset();
    for (auto& [track, lane] : _lastLanes) {
        if (lane.playlist)
            detachAll(*lane.playlist, lane.fades);
        lane.playlist.reset();
    }
}

template <class Attached>
void GraphBuilder::detachAll(Mlt::Playlist& track, const std::deque<Attached>& attached)
{
    track.block();
    track.block(mlt_service_consumer(track.get_service()));
    for (auto item = attached.rbegin(); item != attached.rend(); ++item)
        track.detach(*item->filter);
}

void GraphBuilder::addSoundTrack(Mlt::Tractor& tractor, const TrackSnapshot& track)
{
    // Overlapping sound (the linked sound under a transition) goes to further lanes, which
    // are summed like tracks, each fading over the overlap so that the two cross over; no
    // transition is made per overlap (MLT's audio mix is costly to create).
    struct Crossfade {
        std::size_t lane;
        int64_t start, end;  // frames
        bool fadingIn;
    };
    std::vector<TrackSnapshot> lanes;
    std::vector<int64_t> laneEnds;
    std::vector<Crossfade> crossfades;
    std::size_t previousLane = 0;
    int64_t previousEnd = 0;
    for (const ClipSnapshot& clip : track.clips) {
        const int64_t start = framesFromMilliseconds(clip.position);
        const int64_t end = framesFromMilliseconds(clip.position + clip.duration);
        const auto free =
            std::find_if(laneEnds.begin(), laneEnds.end(), [&](int64_t laneEnd) { return laneEnd <= start; });
        const auto lane = static_cast<std::size_t>(free - laneEnds.begin());
        if (lane == lanes.size()) {
            lanes.push_back(TrackSnapshot{track.inVideoGroup, track.kind, track.level, track.enabled, {}});
            laneEnds.push_back(0);
        }
        lanes[lane].clips.push_back(clip);
        laneEnds[lane] = std::max(laneEnds[lane], end);
        if (previousEnd > start) {
            crossfades.push_back({previousLane, start, std::min(previousEnd, end), false});
            crossfades.push_back({lane, start, std::min(previousEnd, end), true});
        }
        previousLane = lane;
        previousEnd = end;
    }
    for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
        auto playlist = std::make_shared<Mlt::Playlist>(_profile);
        layTrack(*playlist, lanes[lane], Streams::Sound, Mixer());
        const int index = tractor.count();
        for (const Crossfade& crossfade : crossfades) {
            if (crossfade.lane == lane)
                attachCrossfade(*playlist, index, crossfade.start, crossfade.end, crossfade.fadingIn);
        }
        if (_lanes.count(index) > 0)
            _lanes[index].playlist = playlist;
        playlist->set("hide", 1);  // sound only
        tractor.set_track(*playlist, index);
        mixSound(tractor, index);
    }
}

void GraphBuilder::addOverlayTrack(Mlt::Tractor& tractor, const TrackSnapshot& track, bool withSound, bool fullFrame)
{
    Mlt::Playlist playlist(_profile);
    _carryingLooks = !fullFrame;
    layTrack(playlist, track, withSound ? Streams::Both : Streams::Picture, Mixer());
    _carryingLooks = false;
    const int index = tractor.count();
    tractor.set_track(playlist, index);
    if (playlist.get_playtime() > 0)  // full frame unless a clip says otherwise
        plantOverTrack(tractor, index, _lastOverlays, _overlays, "editor_pip");
    if (withSound)
        mixSound(tractor, index);
}

void GraphBuilder::checkAhead(const TimelineSnapshot& snapshot)
{
    std::vector<INLEResource*> resources;
    for (const TrackSnapshot& track : snapshot.tracks) {
        for (const ClipSnapshot& clip : track.clips)
            resources.push_back(clip.data.resource.get());
    }
    _services.checkAhead(resources);
}

void GraphBuilder::addSoundTracks(Mlt::Tractor& tractor, const TimelineSnapshot& snapshot)
{
    const TrackSnapshot* linkedSound = findTrack(snapshot, false, NLE_TRACK_AUDIO, 0);
    if (linkedSound && linkedSound->enabled)
        addSoundTrack(tractor, *linkedSound);
    for (const TrackSnapshot* sound : enabledTracks(snapshot, false, NLE_TRACK_AUDIO, linkedSound))
        addSoundTrack(tractor, *sound);
}

std::unique_ptr<Mlt::Tractor> GraphBuilder::build(const TimelineSnapshot& snapshot, bool lastGraphFree)
{
    _services.beginGraph();
    if (_segments.empty())  // the first build: a rebuild meets few files it has not met
        checkAhead(snapshot);
    takeOverTransitions(lastGraphFree);
    _previousSegments = std::move(_segments);
    _segments.clear();
    _kept = 0;
    _previousRows = std::move(_rows);
    _rows.clear();
    _keptRows = 0;
    auto tractor = std::make_unique<Mlt::Tractor>(_profile);
    addMainTrack(*tractor, snapshot.mainTrack(), framesFromMilliseconds(snapshot.length),
                 enabledTracks(snapshot, true, NLE_TRACK_EFFECT));
    if (_withSound)
        addSoundTracks(*tractor, snapshot);
    for (const TrackSnapshot* overlay : enabledTracks(snapshot, true, NLE_TRACK_PIP))
        addOverlayTrack(*tractor, *overlay, _withSound, false);
    for (const TrackSnapshot* titles : enabledTracks(snapshot, true, NLE_TRACK_TITLE))
        addOverlayTrack(*tractor, *titles, false, true);
    _previousSegments.clear();
    _previousRows.clear();
    _lastMixes.clear();
    _lastOverlays.clear();
    _lastEffects.clear();
    _lastLanes.clear();
    return tractor;
}

std::unique_ptr<Mlt::Producer> GraphBuilder::buildClip(const ClipSnapshot& clip)
{
    _services.beginGraph();
    const Streams streams = clip.data.kind == NLE_CLIP_AUDIO ? Streams::Sound : Streams::Both;
    return cut(clip, streams, {framesFromMilliseconds(clip.duration), 0, 0}, false);
}

}  // namespace render
