// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/program/ClipSettings.h"
#include "engine/interfaces/IMaskResource.h"
#include "engine/interfaces/IMotion.h"
#include "engine/interfaces/ISubPicResource.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace engine {
class EngineContext;
}

// How a picture-in-picture clip keeps its look in its settings store (the keys and layouts
// are in ClipRenderKeys.h): the overlay interface writes these settings, the renderer reads
// them. Readers give the default for a missing setting and repair a damaged one (numbers
// out of range are clamped, unreadable parts take their defaults), so a bad project file
// never breaks a clip.
namespace engine::PipSettings {

// `resource`: the library item the clip took its motion or mask from.
struct Motion {
    std::vector<NLEMotionSegment> segments;  // never empty
    std::optional<ClipSettings::ResourceReference> resource;
};

struct Mask {
    ClipSettings::ResourceReference resource;
    QString image;  // the mask picture
    NLEMaskRecord placement{};
};

// The placement of a clip without a motion: centred, half the frame's width and height.
inline constexpr NLEPointF kDefaultCenter{0.5f, 0.5f};
inline constexpr NLESizeF kDefaultSize{0.5f, 0.5f};
// Border widths and shadow distances are points of the 544 by 306 preview, so they keep
// their share of the picture at any render size; the largest is kMaxDistance.
inline constexpr double kPreviewHeight = 306.0;
inline constexpr int32_t kMaxDistance = 100;

// A motion of one segment that stands at `center` with `size` and `angle` all the time.
std::vector<NLEMotionSegment> stillMotion(NLEPointF center, NLESizeF size, int32_t angle);
// True when every number is finite and no size is negative.
bool isValidSegment(const NLEMotionSegment& segment);

Motion readMotion(const QVariant& setting);
std::optional<Mask> readMask(const QVariant& setting);
// The mask setting `setting` with the picture of the library mask it names, as `context`'s
// resolver finds the mask, in place of the picture it holds (a project saved by another
// installation names that installation's); nullopt when the resolver finds no library mask
// or the setting holds its picture already.
std::optional<QVariantMap> withLibraryPicture(const QVariant& setting, const EngineContext& context);
NLEChromaKey readChromaKey(const QVariant& setting);
NLEOverlayBorder readBorder(const QVariant& setting);
NLEOverlayShadow readShadow(const QVariant& setting);

// The setting values; records are clamped to their ranges on the way (colours to 24 bits,
// intensity and opacity to 0..100, distances to 0..kMaxDistance, mask sizes to 0 and up).
QVariantMap toSetting(const Motion& motion);
QVariantMap toSetting(const Mask& mask);
QVariantMap toSetting(const NLEChromaKey& key);
QVariantMap toSetting(const NLEOverlayBorder& border);
QVariantMap toSetting(const NLEOverlayShadow& shadow);

}  // namespace engine::PipSettings
