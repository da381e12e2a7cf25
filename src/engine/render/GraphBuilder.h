#pragma once

#include "engine/render/ResourceServices.h"
#include "engine/render/TimelineSnapshot.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Mlt {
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
//      the effect track's effects are filters over it; everything else is laid onto it
//   1+ the sound tracks: the main track's linked sound, then the audio, voice-record and
//      music tracks by level, each summed onto track 0 (overlapping clips in extra lanes
//      that cross over)
//   .. the picture-in-picture tracks by level, each clip placed by its own "editor_pip"
//      transition over its span, their sound summed like the sound tracks
//   .. the title track, its clips laid over everything at full frame (a title clip's titles
//      drawn by "editor_title", see TitleClipProducer.h)
// Every clip's cut carries the clip's own settings (speed, colour, crop, turn, mirror,
// motion, volume, fades, pitch: ClipFilters.h). Times in milliseconds become 40 ms frames
// through framesFromMilliseconds (FrameTime.h).
class GraphBuilder {
public:
    GraphBuilder(Mlt::Profile& profile, ResourceServices& services);

    std::unique_ptr<Mlt::Tractor> build(const TimelineSnapshot& snapshot);
    // One clip alone, as its own stream plays it; nullptr when it shows and sounds nothing.
    std::unique_ptr<Mlt::Producer> buildClip(const ClipSnapshot& clip);

private:
    struct Placed {
        const ClipSnapshot* clip;
        int64_t start;  // frames
        int64_t end;
    };
    // The transition that mixes two clips overlapping on [start, end) frames, or nullptr
    // to let the earlier clip keep the overlap.
    using Mixer = std::function<std::unique_ptr<Mlt::Transition>(int64_t start, int64_t end)>;

    std::vector<Placed> layTrack(Mlt::Playlist& playlist, const TrackSnapshot& track,
                                 ResourceServices::Streams streams, const Mixer& mixer);
    // The clip's cut of `frames` frames from `skip` frames into it, played from frame `at` of
    // the graph.
    std::unique_ptr<Mlt::Producer> cut(const ClipSnapshot& clip, ResourceServices::Streams streams,
                                       int64_t frames, int64_t skip, int64_t at);
    // What the cuts of the segment being laid take `producer` through: a one-entry playlist
    // holding all of it, made once per segment (nullptr for nullptr). MLT has every playlist
    // holding a cut of a producer listen to that producer, and walks all the listeners on
    // each append and on each filter attached to one of the cuts; straight from a media file's
    // producer, which the whole graph shares, that would grow with the square of the clips.
    // Through these playlists the producer, and its decoder, stay shared, while each one is
    // seen by the cuts of a single segment.
    std::shared_ptr<Mlt::Producer> segmentParent(const std::shared_ptr<Mlt::Producer>& producer);
    void addMainTrack(Mlt::Tractor& tractor, const TrackSnapshot* track, int64_t frames);
    void addEffects(Mlt::Tractor& tractor, const TrackSnapshot& track);
    void addSoundTrack(Mlt::Tractor& tractor, const TrackSnapshot& track);
    void addOverlayTrack(Mlt::Tractor& tractor, const TrackSnapshot& track, bool withSound, bool fullFrame);
    void mixSound(Mlt::Tractor& tractor, int trackIndex);

    Mlt::Profile& _profile;
    ResourceServices& _services;
    // The segment's parents by the producer they hold (see segmentParent).
    std::map<std::shared_ptr<Mlt::Producer>, std::shared_ptr<Mlt::Producer>> _segmentParents;
};

}  // namespace render
