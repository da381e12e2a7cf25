// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/render/ResourceServices.h"
#include "engine/render/TimelineSnapshot.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace Mlt {
class Filter;
class Playlist;
class Producer;
class Profile;
class Tractor;
class Transition;
}  // namespace Mlt

namespace render {

// Turns the engine's program into an MLT graph, one tractor with these tracks from the
// bottom up (disabled tracks are left out; a disabled main track stays as an empty base):
//   0  the main video track (pictures only), its transitions mixed inside the playlist;
//      the effect track's effects are filters attached to it; everything else is laid
//      onto it
//   1+ the sound tracks: the main track's linked sound, then the audio, voice-record and
//      music tracks by level, each summed onto track 0 (overlapping clips in extra lanes
//      that cross over)
//   .. the picture-in-picture tracks by level, each laid over by one "editor_pip" transition
//      over the whole track, each clip placed by its own settings, which its cut carries to
//      the transition ("editor_pip_clip"), their sound summed like the sound tracks
//   .. the title track, its clips laid over everything at full frame by one "editor_pip"
//      transition (a title clip's titles drawn by "editor_title", see TitleClipProducer.h)
// One transition per track rather than one per clip: MLT has every planted transition fetch
// the frames of all the tracks up to its own from the one planted before it, on every frame.
// Every clip's cut carries the clip's own settings (speed, colour, crop, turn, mirror,
// motion, volume, fades, pitch: ClipFilters.h). Times in milliseconds become 40 ms frames
// through framesFromMilliseconds (FrameTime.h).
//
// A builder remembers the segments (see layTrack) of the graph it built last. The next build
// takes over every segment whose clips are laid exactly as before, relative to the segment's
// start: the same clip data, the same decoders for its cuts and the same transitions for its
// mixes, and for a title clip the same titles. A track holds its segments in rows of a few
// (see appendSegment), and a row of segments all taken over is taken over too. So an edit
// rebuilds only the segments it touched, their rows and the track playlists around them. A
// segment with a recipe's producer or a recipe's transition is never taken over: what those
// render can change behind the same resource; nor one with a masked overlay clip, whose mask
// is read from its file once.
//
// When nothing reads the last graph any more (see build), the next build also plants that
// graph's sound mixes, overlay transitions, effect filters and sound crossfades again instead
// of making new ones: every mix and every overlay transition is alike, a built-in effect's
// filter is taken for the same effect with the same values, and a crossfade for one of the
// same length and direction on the same lane.
//
// A builder without sound leaves the sound tracks out and lays the picture-in-picture tracks
// as pictures only: a graph for a reader that takes no sound from it.
class GraphBuilder {
public:
    GraphBuilder(Mlt::Profile& profile, ResourceServices& services, bool withSound = true);

    // `lastGraphFree`: nothing reads the graph of the last build any more (no frame, consumer
    // or holder of it is left) and it goes once this build is done, so this build may take
    // its transitions over (MLT's mix clears 9 MB of sample buffers when it is made).
    std::unique_ptr<Mlt::Tractor> build(const TimelineSnapshot& snapshot, bool lastGraphFree = false);
    // One clip alone, as its own stream plays it; nullptr when it shows and sounds nothing.
    std::unique_ptr<Mlt::Producer> buildClip(const ClipSnapshot& clip);
    // How many segments the last build took over from the one before it, and how many it
    // keeps for the next; for tests and measurements.
    std::size_t keptSegments() const { return _kept; }
    std::size_t segments() const { return _segments.size(); }
    // How many rows of segments the last build took over from the one before it, and how many
    // it keeps for the next.
    std::size_t keptRows() const { return _keptRows; }
    std::size_t rows() const { return _rows.size(); }
    // How many transitions the last build planted again from the one before it.
    std::size_t keptTransitions() const { return _keptTransitions; }
    // How many effect filters the last build attached again from the one before it.
    std::size_t keptEffects() const { return _keptEffects; }
    // How many sound crossfades the last build attached again from the one before it.
    std::size_t keptCrossfades() const { return _keptCrossfades; }

private:
    struct Placed {
        const ClipSnapshot* clip;
        int64_t start;  // frames
        int64_t end;
    };
    // The resource of the transition that mixes two clips overlapping up to frame `end`, or
    // nothing to let the earlier clip keep the overlap; an empty Mixer mixes nothing.
    using Mixer = std::function<std::optional<INLEResource*>(int64_t end)>;
    // A segment as it was laid, for the next build to take over. Times are frames from where
    // the segment starts on its track.
    struct Segment {
        struct Clip {
            engine::ClipData data;
            int64_t start;
            int64_t end;
            int64_t duration;   // milliseconds
            QByteArray titles;  // what a title clip draws (titlesOf)
        };
        struct ProducerCall {
            INLEResource* resource;
            double speed;
            ResourceServices::Span span;
            std::shared_ptr<Mlt::Producer> made;
        };
        struct Item {
            std::size_t clip;  // in `clips`
            int64_t start;
            int64_t end;
        };
        std::shared_ptr<Mlt::Playlist> playlist;
        // Every clip of the track from the one that opened the segment up to the one that
        // closed it (or the track's end).
        std::vector<Clip> clips;
        std::vector<ProducerCall> producers;                                  // in the order they were asked for
        std::vector<std::pair<int64_t, std::optional<INLEResource*>>> mixes;  // Mixer answers
        std::vector<Item> placed;
        int64_t length = 0;  // where the track's cursor was when it closed
    };
    // Streams, the first clip's resource and its start.
    using SegmentKey = std::tuple<int, INLEResource*, int64_t>;

    void layTrack(Mlt::Playlist& playlist, const TrackSnapshot& track, ResourceServices::Streams streams,
                  const Mixer& mixer);
    // What the segments laid with `streams` are kept under: a segment whose cuts carry their
    // clips' looks is not taken over for cuts that carry none, nor the other way round.
    int segmentKind(ResourceServices::Streams streams) const;
    // A clip's cut of `frames` frames from `skip` frames into it, played from frame `at` of
    // the graph.
    struct CutSpan {
        int64_t frames = 0;
        int64_t skip = 0;
        int64_t at = 0;
    };
    // Where laying a track stands: at clips[clip], frame `frame` of the track.
    struct LayingPoint {
        std::size_t clip = 0;
        int64_t frame = 0;
    };
    // The clip's cut over `span`.
    // `mixed`: the track mixes its clips (see ClipFilters::withFilters).
    std::unique_ptr<Mlt::Producer> cut(const ClipSnapshot& clip, ResourceServices::Streams streams, CutSpan span,
                                       bool mixed);
    // Has `made`, a picture-in-picture clip's cut of `frames` frames from frame `in` of its
    // parent, carry the clip's place and look to its track's transition.
    void carryLook(Mlt::Producer& made, const ClipSnapshot& clip, int64_t in, int64_t frames);
    // What the cuts of the segment being laid take `producer` through: the producer itself for
    // its first cut in the segment, then a one-entry playlist holding all of it, made once per
    // segment (nullptr for nullptr). MLT has every playlist holding a cut of a producer listen
    // to that producer, and walks all the listeners on each append and on each filter attached
    // to one of the cuts; straight from a media file's producer, which the whole graph shares,
    // that would grow with the square of the clips. So each segment watches the producer at
    // most twice, and its decoder stays shared; most segments cut a file once, and make no
    // playlist for it.
    std::shared_ptr<Mlt::Producer> segmentParent(const std::shared_ptr<Mlt::Producer>& producer);
    // The services' producer for a cut, noted in the segment being laid.
    std::shared_ptr<Mlt::Producer> mediaProducer(INLEResource* resource, ResourceServices::Streams streams,
                                                 double speed, ResourceServices::Span span);
    // The mixer's answer for an overlap ending at frame `end`, noted in the segment being laid.
    std::optional<INLEResource*> mixOf(const Mixer& mixer, int64_t end);
    // Appends the previous build's segment that lays `clips` from `index` on, at `cursor`,
    // exactly as a new one would, and moves `index` and `cursor` past it; false when there
    // is none.
    bool reuseSegment(Mlt::Playlist& playlist, const std::vector<ClipSnapshot>& clips, std::size_t& index,
                      int64_t& cursor, ResourceServices::Streams streams, const Mixer& mixer,
                      std::vector<Placed>& placed);
    // Whether the segment `kept` lays `clips` from `from` on exactly as a new one would.
    static bool laysAsBefore(const Segment& kept, const std::vector<ClipSnapshot>& clips, LayingPoint from,
                             const Mixer& mixer);
    // Appends a laid or kept segment to `track` through the row being filled. MLT works out a
    // playlist's length again from all its entries on every append, so a track of S segments
    // appended one by one costs S * S / 2 entry reads; in rows of a few it costs S times the
    // row's size, and every picture finds its place in two short lists instead of one long one.
    void appendSegment(Mlt::Playlist& track, const std::shared_ptr<Mlt::Playlist>& segment);
    // Appends the row being filled, if any, to `track`: the last build's row of the very same
    // segments (all of them taken over), else a new one. A track being laid ends with it.
    void closeRow(Mlt::Playlist& track);
    // Starts noting the segment opened at `from`, after the pictures `placed` so far.
    void beginSegment(LayingPoint from, const std::vector<Placed>& placed);
    // Keeps the segment being laid, closed at `end` (before clips[end.clip]), for the next build.
    void keepSegment(const std::shared_ptr<Mlt::Playlist>& segment, ResourceServices::Streams streams,
                     const std::vector<ClipSnapshot>& clips, LayingPoint end, const std::vector<Placed>& placed);
    // Has the services check the snapshot's media files ahead (ResourceServices::checkAhead).
    void checkAhead(const TimelineSnapshot& snapshot);
    // The main track with the filters of the `effects` tracks attached to it.
    void addMainTrack(Mlt::Tractor& tractor, const TrackSnapshot* track, int64_t frames,
                      const std::vector<const TrackSnapshot*>& effects);
    void addEffects(Mlt::Playlist& main, const TrackSnapshot& track);
    // The main track's linked sound, then the other sound tracks by level.
    void addSoundTracks(Mlt::Tractor& tractor, const TimelineSnapshot& snapshot);
    void addSoundTrack(Mlt::Tractor& tractor, const TrackSnapshot& track);
    void addOverlayTrack(Mlt::Tractor& tractor, const TrackSnapshot& track, bool withSound, bool fullFrame);
    // The transitions planted over whole tracks, by the tractor track they lie on.
    using Planted = std::map<int, std::shared_ptr<Mlt::Transition>>;
    // Plants over the tractor's track `trackIndex`, always active, the transition `service`
    // the last graph planted there (in `last`), else a new one; noted in `planted`.
    Mlt::Transition& plantOverTrack(Mlt::Tractor& tractor, int trackIndex, Planted& last, Planted& planted,
                                    const char* service);
    void mixSound(Mlt::Tractor& tractor, int trackIndex);
    // Hands the last build's transitions to this one when `lastGraphFree`, cut from what they
    // were planted on, and forgets them otherwise.
    void takeOverTransitions(bool lastGraphFree);
    // Takes the filters of `attached` off `track`, from the last, with the track's events
    // blocked (each filter taken off would have the last graph's tracks and tractor work out
    // their lengths again).
    template <class Attached>
    static void detachAll(Mlt::Playlist& track, const std::deque<Attached>& attached);
    // The filter of an effect with `values`: one the last graph attached for the same effect
    // and values, else a new one (nullptr when it has none).
    std::shared_ptr<Mlt::Filter> effectFilter(INLEResource* effect, const std::vector<double>& values);
    // Attaches to `lane`, the tractor's track `trackIndex`, the crossfade over its frames
    // [start, end): one the last graph attached there for the same length and direction, else
    // a new one.
    void attachCrossfade(Mlt::Playlist& lane, int trackIndex, int64_t start, int64_t end, bool fadingIn);

    Mlt::Profile& _profile;
    ResourceServices& _services;
    const bool _withSound;
    // The segment's parents by the producer they hold (see segmentParent).
    std::map<std::shared_ptr<Mlt::Producer>, std::shared_ptr<Mlt::Producer>> _segmentParents;
    // The segments of the last build, and of the one being built.
    std::multimap<SegmentKey, Segment> _previousSegments;
    std::multimap<SegmentKey, Segment> _segments;
    std::size_t _kept = 0;
    std::size_t _keptTransitions = 0;
    // The segments of the row being filled (appendSegment), and the rows of the last build and
    // of the one being built by their segments. A row holds its segments, so that no other
    // segment takes the address of one of them while it is kept.
    struct Row {
        std::vector<std::shared_ptr<Mlt::Playlist>> segments;
        std::shared_ptr<Mlt::Playlist> playlist;
    };
    std::vector<std::shared_ptr<Mlt::Playlist>> _rowSegments;
    std::map<std::vector<const Mlt::Playlist*>, Row> _previousRows;
    std::map<std::vector<const Mlt::Playlist*>, Row> _rows;
    std::size_t _keptRows = 0;
    // The segment being laid while it may still be kept, where it starts and its first clip
    // and placed item.
    std::optional<Segment> _laying;
    std::map<const ClipSnapshot*, QByteArray> _layingTitles;  // what its title clips draw
    int64_t _origin = 0;
    std::size_t _first = 0;
    std::size_t _firstPlaced = 0;
    bool _carryingLooks = false;  // the cuts being laid carry their clips' looks (carryLook)
    // The transitions planted by the last build, and by the one being built: the sound mixes
    // and the overlay transitions. MLT sizes a transition's frames for its track when it first
    // runs, so a transition is only planted again on the same track.
    Planted _lastMixes;
    Planted _mixes;
    Planted _lastOverlays;
    Planted _overlays;
    // The main track of the last build and of the one being built, which the effect filters
    // are attached to, and those filters, in their order.
    // Only built-in effects are kept (a recipe's filter can change behind the same resource):
    // a filter keeps what it set up on its first picture (libavfilter's graphs), so a kept one
    // draws its next picture at once.
    struct Effect {
        ComPtr<INLEResource> resource;  // held, so that its address names it while it is kept
        std::vector<double> values;
        std::shared_ptr<Mlt::Filter> filter;
    };
    std::shared_ptr<Mlt::Playlist> _lastMain;
    std::shared_ptr<Mlt::Playlist> _main;
    std::deque<Effect> _lastEffects;
    std::deque<Effect> _effects;
    std::size_t _keptEffects = 0;
    // The sound crossfades attached by the last build, and by the one being built, by the
    // tractor track of their lane, in their order; with the lane, to take them off it.
    struct Fade {
        int64_t frames;
        bool fadingIn;
        std::shared_ptr<Mlt::Filter> filter;
    };
    struct Lane {
        std::shared_ptr<Mlt::Playlist> playlist;
        std::deque<Fade> fades;
    };
    std::map<int, Lane> _lastLanes;
    std::map<int, Lane> _lanes;
    std::size_t _keptCrossfades = 0;
    // Producers already asked for a segment that could not be taken over, for the cuts laid
    // in its place (asking twice would take a further decoder).
    std::deque<std::shared_ptr<Mlt::Producer>> _prefetched;
};

}  // namespace render
