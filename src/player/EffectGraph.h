// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/render/ResourceServices.h"
#include "player/EffectBuild.h"
#include "player/PlaybackSource.h"

#include <QImage>
#include <QSize>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Mlt {
class Producer;
class Profile;
}  // namespace Mlt

namespace render {
class StreamGraph;
}

namespace playback {

// The MLT graph of what effect chains give out: the graph of the engine stream at the bottom
// (a render::StreamGraph of its own), each effect of the chain applied over it in order. The
// pictures come from the `picture` chain and the sound from the `sound` chain; both may be
// given when they start from the same engine stream and neither retimes it (canShare), so
// that one producer decodes once for both; without a `sound` chain the program's sound is
// left out of the engine graph. This is what a player or an export plays.
//
// Each use follows the model and the effects: the graph is built again when an engine graph
// moved or a stage's layout changed, and the filters built follow the stages' values. Not
// for concurrent use; the calls are serialised by the graph's own lock. `pictures` says how
// the engine graphs make media pictures at another size (a player's: for the preview).
class EffectGraph {
public:
    EffectGraph(std::shared_ptr<const PlaybackSource> picture, std::shared_ptr<const PlaybackSource> sound,
                render::ResourceServices::Pictures pictures = render::ResourceServices::Pictures::Exact);
    ~EffectGraph();
    EffectGraph(const EffectGraph&) = delete;
    EffectGraph& operator=(const EffectGraph&) = delete;

    // True when one graph can give `picture`'s pictures and `sound`'s sound.
    static bool canShare(const PlaybackSource& picture, const PlaybackSource& sound);

    // True when producer() would not build the graph again.
    bool isCurrent();
    // The current producer (built first when needed, its settings following the stages' values).
    // Holding it keeps that build alive, and profile() with it until the next build.
    std::shared_ptr<Mlt::Producer> producer();
    // The profile of the producer producer() gave last (built first when there is none). It
    // never builds again, so that isCurrent() keeps judging the producer taken: a model that
    // moved between the two calls is seen by the next isCurrent().
    Mlt::Profile& profile();
    // Closes the engine graphs that the last build's graphs replaced (StreamGraph::releaseRetired),
    // once a picture of the new build was made.
    void releaseRetired();
    // Sets the properties of what was built from the stages' values as they are now; cheap
    // when nothing changed. A player calls it while it plays, so that changes show at once.
    void follow();

    // The pictures' size when a reader asks for none: the last resizer's, else the engine
    // stream's own.
    QSize pictureSize();
    // The pictures' size as made, for a still at full size: the last resizer's, else a
    // timeline's frame (its profile's size), else the size of a clip's or a resource's own
    // pictures (a media file's), else the profile's.
    QSize fullPictureSize();
    // The sound format the chains leave it in.
    int sampleRate() const;
    int channels() const;
    // Length in frames of the current graph.
    int64_t frames();
    // StreamGraph::nextClipStart of the engine graph at the bottom; -1 when an effect retimes it.
    int64_t nextClipStart(int64_t frame);
    // StreamGraph::readyMainTrack of the engine graph at the bottom.
    void readyMainTrack(int64_t frame, int64_t playhead, QSize size);
    // StreamGraph::readyMedia of the engine graph at the bottom; nothing when an effect retimes
    // it.
    void readyMedia(int64_t frame);
    // StreamGraph::focusFirstBuild of the engine graph at the bottom; nothing when an effect
    // retimes it.
    void focusFirstBuild(int64_t frame);
    // The picture at `time` (milliseconds) at `size` (empty: pictureSize()), opaque RGBA; null
    // past the end.
    QImage picture(int64_t time, QSize size = QSize());
    // Interleaved signed 16-bit samples of [start, start + length) milliseconds in the chain's
    // format.
    std::vector<int16_t> samples(int64_t start, int64_t length);

private:
    const PlaybackSource& origin() const;
    // The last resizer's output size; empty without one.
    QSize resizedSize() const;
    bool isCurrentLocked();
    void rebuild();
    std::shared_ptr<Mlt::Producer> layerOf(IMediaStream* stream, EffectBuild& outer);

    const std::shared_ptr<const PlaybackSource> _picture;
    const std::shared_ptr<const PlaybackSource> _sound;
    const render::ResourceServices::Pictures _pictures;

    std::recursive_mutex _mutex;
    std::shared_ptr<render::StreamGraph> _base;
    std::map<const void*, std::shared_ptr<render::StreamGraph>> _layerGraphs;  // by engine stream
    std::vector<std::shared_ptr<render::StreamGraph>> _usedLayerGraphs;        // by the last build
    std::vector<std::shared_ptr<const PlaybackSource>> _layerSources;          // by the last build
    std::vector<IMediaStream*> _building;  // the layers being built, outermost first
    std::shared_ptr<Mlt::Producer> _producer;
    std::vector<EffectBuild::Follower> _followers;
    std::vector<EffectBuild::Applied> _applied;
};

}  // namespace playback
