// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/LayerStage.h"

#include "player/EffectBuild.h"

#include <mlt++/Mlt.h>

#include <QByteArray>

#include <algorithm>

namespace playback {
namespace {

// MLT reads a number with a percent sign as a share of the frame, so 0.25 becomes "25%" and the
// rectangle holds at whatever size the pictures are rendered.
QByteArray percent(double fraction)
{
    return QByteArray::number(fraction * 100.0, 'g', 10) + '%';
}

}  // namespace

// Gives out a counted reference, so the stream stays alive for the caller even if setInput()
// replaces it meanwhile.
ComPtr<IMediaStream> LayerStage::input() const
{
    std::lock_guard guard(_mutex);
    return _input;
}

void LayerStage::setInput(IMediaStream* input)
{
    {
        std::lock_guard guard(_mutex);
        _input = ComPtr<IMediaStream>(input);
    }
    // Told after the lock is released: the mutex is not recursive, so a listener that asked for
    // input() or place() under it would deadlock.
    layoutChanged();
}

LayerStage::Place LayerStage::place() const
{
    std::lock_guard guard(_mutex);
    return _place;
}

void LayerStage::setPlace(const Place& place)
{
    {
        std::lock_guard guard(_mutex);
        _place = place;
    }
    valuesChanged();
}

void LayerStage::apply(EffectBuild& build) const
{
    const ComPtr<IMediaStream> stream = input();
    const int64_t frames = build.frames();
    if (!stream || frames <= 0)
        return;
    const std::shared_ptr<Mlt::Producer> layer = build.layer(stream.get());
    if (!layer || layer->get_playtime() <= 0)
        return;
    // The layer over the stream's length: cut when longer, nothing after its end when shorter.
    Mlt::Playlist track(build.profile());
    const int64_t shown = std::min<int64_t>(frames, layer->get_playtime());
    // Out points are inclusive: for 100 frames and a layer of 60, the clip runs from 0 to 59 and
    // blank(39) adds the 40 frames left.
    track.append(*layer, 0, static_cast<int>(shown - 1));
    if (shown < frames)
        track.blank(static_cast<int>(frames - shown - 1));
    track.set("hide", 2);  // its sound is not the stream's
    auto tractor = std::make_shared<Mlt::Tractor>(build.profile());
    tractor->set_track(build.stream(), 0);
    tractor->set_track(track, 1);
    auto transition = std::make_shared<Mlt::Transition>(build.profile(), "affine");
    // Up to here the build is untouched, so without the transition the stream goes on without this
    // layer.
    if (!transition->is_valid())
        return;
    transition->set("fill", 1);
    transition->set("distort", 1);
    transition->set_in_and_out(0, static_cast<int>(frames - 1));
    tractor->plant_transition(*transition, 0, 1);
    build.replace(tractor);
    // The transition is shared with the function, but the stage is held by a bare pointer and must
    // outlive its use.
    build.follow(*this, [this, transition] {
        const Place now = place();
        // Position, size, then opacity from 0 to 1: the right half at 50 percent is "50% 0% 50%
        // 100% 0.5".
        const QByteArray rect = percent(now.rect.x) + ' ' + percent(now.rect.y) + ' ' + percent(now.rect.width) + ' '
                                + percent(now.rect.height) + ' ' + QByteArray::number(now.opacity / 100.0, 'g', 10);
        transition->set("rect", rect.constData());
    });
}

}  // namespace playback
