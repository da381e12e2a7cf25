// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/ReframeStage.h"

#include "player/EffectBuild.h"

#include <mlt++/Mlt.h>

#include <QByteArray>

namespace playback {
namespace {

// The crop as "left top right bottom" fractions of a picture of `size`; the whole picture
// without a crop or a size.
QByteArray cropFractions(const NLECropRect& crop, QSize size)
{
    if (crop == NLECropRect{} || size.isEmpty())
        return "0 0 1 1";
    const auto fraction = [](int32_t edge, int side) { return QByteArray::number(double(edge) / side, 'g', 10); };
    return fraction(crop.left, size.width()) + ' ' + fraction(crop.top, size.height()) + ' '
           + fraction(crop.right, size.width()) + ' ' + fraction(crop.bottom, size.height());
}

}  // namespace

ReframeStage::Look ReframeStage::look() const
{
    std::lock_guard guard(_mutex);
    return _look;
}

template <class Change>
void ReframeStage::change(Change change)
{
    {
        std::lock_guard guard(_mutex);
        change(_look);
    }
    valuesChanged();
}

void ReframeStage::setCrop(const NLECropRect& crop)
{
    change([&](Look& look) { look.crop = crop; });
}

void ReframeStage::setTurn(int turn)
{
    change([&](Look& look) { look.turn = turn; });
}

void ReframeStage::setMirror(int mirror)
{
    change([&](Look& look) { look.mirror = mirror; });
}

void ReframeStage::setFit(int fit)
{
    change([&](Look& look) { look.fit = fit; });
}

void ReframeStage::setOutput(QSize output)
{
    change([&](Look& look) { look.output = output; });
}

void ReframeStage::apply(EffectBuild& build) const
{
    auto filter = std::make_shared<Mlt::Filter>(build.profile(), "editor_reframe");
    if (!filter->is_valid())
        return;
    build.attach(*filter);
    // The stream's pictures have the frame's shape, whatever size they are asked at.
    filter->set("aspect", build.aspect());
    build.follow(*this, [this, filter, described = build.pictureSize()] {
        const Look now = look();
        filter->set("crop", cropFractions(now.crop, described).constData());
        filter->set("turn", now.turn);
        filter->set("mirror", now.mirror);
        filter->set("fit", now.fit);
    });
}

}  // namespace playback
