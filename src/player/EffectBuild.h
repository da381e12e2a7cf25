// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

#include <functional>
#include <memory>
#include <vector>

class IMediaStream;

namespace Mlt {
class Filter;
class Producer;
class Profile;
}  // namespace Mlt

namespace playback {

class EffectStage;

// One build of an effect chain's graph (EffectGraph): the stream built so far, which each
// stage of the chain takes and carries on, and what the graph keeps of the build (the
// settings that follow the stages' values, the stages whose layout it was built from).
class EffectBuild {
public:
    // Makes the producer of a layer: another chain's output (or engine stream), with the
    // effects on its way applied, in the same build.
    using LayerMaker = std::function<std::shared_ptr<Mlt::Producer>(IMediaStream* stream, EffectBuild& build)>;

    // `stream` is the engine stream's producer: the build wraps it, so that the effects never
    // change the engine's graph itself. `pictureSize` is the picture's size as the stream
    // describes it, or the engine graph's picture size when it describes none (crops are
    // given in its pixels).
    EffectBuild(Mlt::Profile& profile, const std::shared_ptr<Mlt::Producer>& stream, QSize pictureSize,
                LayerMaker layers);

    Mlt::Profile& profile() const { return _profile; }
    // The stream so far and its length in frames.
    Mlt::Producer& stream() const { return *_stream; }
    const std::shared_ptr<Mlt::Producer>& streamHandle() const { return _stream; }
    int64_t frames() const;
    QSize pictureSize() const { return _pictureSize; }
    // The shape of the pictures (width over height): the profile's.
    double aspect() const;

    // Applies `stage` (and records its layout).
    void apply(const EffectStage& stage);
    // Attaches `filter` over the whole stream so far.
    void attach(Mlt::Filter& filter);
    // Puts `next` in place of the stream so far; `next` takes the stream so far as its input.
    void replace(std::shared_ptr<Mlt::Producer> next);
    // Runs `configure` now, and again whenever the values of `stage` change later: it sets the
    // properties of what the stage built from the stage's values. It keeps what it captures.
    void follow(const EffectStage& stage, std::function<void()> configure);
    // The producer of `stream`'s pictures as a layer over this one.
    std::shared_ptr<Mlt::Producer> layer(IMediaStream* stream);
    // Takes over what the build of a layer keeps.
    void absorb(EffectBuild&& layer);

    // What the graph keeps: the settings that follow values, and each applied stage with the
    // layout it was built at.
    struct Follower {
        std::shared_ptr<const EffectStage> stage;
        uint64_t values;
        std::function<void()> configure;
    };
    struct Applied {
        std::shared_ptr<const EffectStage> stage;
        uint64_t layout;
    };
    std::vector<Follower> takeFollowers() { return std::move(_followers); }
    std::vector<Applied> takeApplied() { return std::move(_applied); }

private:
    Mlt::Profile& _profile;
    std::shared_ptr<Mlt::Producer> _stream;
    const QSize _pictureSize;
    const LayerMaker _layers;
    std::vector<Follower> _followers;
    std::vector<Applied> _applied;
};

}  // namespace playback
