// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/EffectBuild.h"

#include "player/EffectStage.h"

#include <mlt++/Mlt.h>

namespace playback {

EffectBuild::EffectBuild(Mlt::Profile& profile, const std::shared_ptr<Mlt::Producer>& stream, QSize pictureSize,
                         LayerMaker layers)
    : _profile(profile), _pictureSize(pictureSize), _layers(std::move(layers))
{
    // A one-entry playlist of its own: filters attach to it, never to the engine's graph.
    auto holder = std::make_shared<Mlt::Playlist>(profile);
    // A missing or empty stream leaves the playlist empty: frames() is then 0 and attach() sets no
    // range.
    if (stream && stream->get_playtime() > 0)
        holder->append(*stream);
    _stream = holder;
}

int64_t EffectBuild::frames() const
{
    return _stream->get_playtime();
}

double EffectBuild::aspect() const
{
    return _profile.height() > 0 ? double(_profile.width()) / _profile.height() : 1.0;
}

void EffectBuild::apply(const EffectStage& stage)
{
    // The stage must be owned by a shared_ptr for shared_from_this() to work. Its layout is read
    // before it builds, so a change made meanwhile shows as a difference later.
    _applied.push_back({stage.shared_from_this(), stage.layout()});
    stage.apply(*this);
}

void EffectBuild::attach(Mlt::Filter& filter)
{
    _stream->attach(filter);
    // Both ends are inclusive: 100 frames give the range 0 to 99.
    if (frames() > 0)
        filter.set_in_and_out(0, static_cast<int>(frames() - 1));
}

void EffectBuild::replace(std::shared_ptr<Mlt::Producer> next)
{
    _stream = std::move(next);
}

void EffectBuild::follow(const EffectStage& stage, std::function<void()> configure)
{
    // Read before configuring, so that a change arriving meanwhile makes EffectGraph::follow()
    // configure again.
    const uint64_t values = stage.values();
    configure();
    _followers.push_back({stage.shared_from_this(), values, std::move(configure)});
}

std::shared_ptr<Mlt::Producer> EffectBuild::layer(IMediaStream* stream)
{
    return _layers ? _layers(stream, *this) : nullptr;
}

// Hands the layer's records to the outer build, so that the graph also follows and checks the
// stages inside layers.
void EffectBuild::absorb(EffectBuild&& layer)
{
    for (Follower& follower : layer._followers)
        _followers.push_back(std::move(follower));
    for (const Applied& applied : layer._applied)
        _applied.push_back(applied);
}

}  // namespace playback
