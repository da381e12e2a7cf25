// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/ColourStage.h"

#include "player/EffectBuild.h"

#include <mlt++/Mlt.h>

#include <QByteArray>

namespace playback {
namespace {

// The strongest sharpening and softening "unsharp" is given, for 100 and -100.
constexpr double kMostSharpness = 1.5;

// The number goes in as text with a decimal point whatever the locale, since QByteArray::number
// does not follow it.
void setNumber(Mlt::Filter& filter, const char* name, double value)
{
    filter.set(name, QByteArray::number(value, 'g', 10).constData());
}

void attachNew(EffectBuild& build, const char* service, std::initializer_list<std::pair<const char*, double>> values)
{
    Mlt::Filter filter(build.profile(), service);
    // Where MLT lacks the service, the picture passes without this filter and the others are still
    // tried.
    if (!filter.is_valid())
        return;
    for (const auto& [name, value] : values)
        setNumber(filter, name, value);
    build.attach(filter);
}

}  // namespace

ColourStage::Colour ColourStage::colour() const
{
    std::lock_guard guard(_mutex);
    return _colour;
}

void ColourStage::setColour(const Colour& colour)
{
    {
        // The lock ends with this block, before layoutChanged(), because apply() takes the same
        // non-recursive mutex through colour().
        std::lock_guard guard(_mutex);
        if (_colour == colour)
            return;
        _colour = colour;
    }
    layoutChanged();  // FFmpeg's filters are set up once
}

void ColourStage::apply(EffectBuild& build) const
{
    // One copy serves the whole build, so a change made meanwhile cannot mix old and new values.
    const Colour now = colour();
    // Brightness 50 gives 0.25; contrast 50 gives 1.5, where 1.0 is neutral; saturation -100 gives
    // 0.0, a grey picture.
    if (now.brightness != 0 || now.contrast != 0 || now.saturation != 0)
        attachNew(build, "avfilter.eq",
                  {{"av.brightness", now.brightness / 200.0},
                   {"av.contrast", 1.0 + now.contrast / 100.0},
                   {"av.saturation", 1.0 + now.saturation / 100.0}});
    if (now.hue != 0)
        attachNew(build, "avfilter.hue", {{"av.h", double(now.hue)}});
    // A sharpness of 40 gives 0.6 for luma and chroma alike; negative amounts blur.
    if (now.sharpness != 0)
        attachNew(build, "avfilter.unsharp",
                  {{"av.luma_amount", now.sharpness * kMostSharpness / 100.0},
                   {"av.chroma_amount", now.sharpness * kMostSharpness / 100.0}});
}

}  // namespace playback
