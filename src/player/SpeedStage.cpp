// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/SpeedStage.h"

#include "engine/render/ChainSource.h"
#include "engine/render/FrameTime.h"
#include "player/EffectBuild.h"

#include <mlt++/Mlt.h>

#include <QByteArray>

#include <algorithm>
#include <cmath>

namespace playback {

void SpeedStage::setSpeed(double speed)
{
    _speed = speed;
    layoutChanged();  // the stream's length changes
}

int64_t SpeedStage::lengthAfter(int64_t input) const
{
    return std::llround(double(input) / _speed);
}

void SpeedStage::apply(EffectBuild& build) const
{
    const double speed = _speed;
    if (speed == 1.0 || build.frames() <= 0)
        return;
    const int64_t frames = std::max<int64_t>(1, std::llround(double(build.frames()) / speed));
    auto chain = std::make_shared<Mlt::Chain>(build.profile());
    // A chain copies its source's service and resource names, which a playlist has none of.
    for (const char* name : {"mlt_service", "resource"}) {
        if (!build.stream().get(name))
            build.stream().set(name, "playlist");
    }
    // Let go when the chain closes: the stream so far holds the engine stream and its readers.
    render::setChainSource(chain->get_chain(), build.stream().get_producer());
    // Output frame n shows the source at n * speed frames: the map gives source seconds.
    Mlt::Link remap("timeremap");
    const double seconds = double(frames) * speed * render::kFrameMilliseconds / 1000.0;
    remap.set("map",
              (QByteArray("0=0;") + QByteArray::number(qlonglong(frames)) + '=' + QByteArray::number(seconds, 'g', 17))
                  .constData());
    chain->attach(remap);
    chain->set("length", static_cast<int>(frames));
    chain->set_in_and_out(0, static_cast<int>(frames - 1));
    build.replace(chain);
}

}  // namespace playback
