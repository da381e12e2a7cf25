// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/interfaces/IMaskResource.h"
#include "engine/interfaces/IMotion.h"
#include "engine/interfaces/INLETextItem.h"

#include <QString>

#include <utility>
#include <vector>

namespace engine {

// How a built-in transition renders: a dissolve, or a wipe that follows a luma map (grey
// levels give the order in which pixels change, black first). Sound always crossfades.
struct TransitionRender {
    enum class Type { Dissolve, Wipe };
    Type type = Type::Dissolve;
    QString luma;           // absolute path of the luma map (wipes only)
    double softness = 0.0;  // 0 hard edge .. 1 widest blend
    bool invert = false;    // white first instead of black
};

// One filter property an effect parameter drives. The value sent is the parameter's value
// mapped linearly from [minimum, maximum] onto [atMinimum, atMaximum] (unchanged when the
// target has no map), rounded when `integer` is set.
struct EffectTarget {
    QString property;
    bool mapped = false;
    double atMinimum = 0.0;
    double atMaximum = 0.0;
    bool integer = false;
};

struct EffectParameter {
    QString name;      // at most 31 characters
    int32_t kind = 0;  // NLEEffectParamKind
    double minimum = 0.0;
    double value = 0.0;  // the default
    double maximum = 0.0;
    std::vector<EffectTarget> targets;
};

// How a built-in effect renders: one MLT filter, fixed properties, and properties driven by
// the parameters (at most 12).
struct EffectRender {
    using Properties = std::vector<std::pair<QString, QString>>;

    QString filter;
    Properties properties;
    std::vector<EffectParameter> parameters;

    // The filter's properties for the parameter values `values` (one per parameter; missing
    // ones take their default), fixed properties first, numbers in the C locale.
    Properties propertiesFor(const std::vector<double>& values) const;
};

// A path: segments between key points (see IMotion), spread evenly over the clip's time.
struct MotionRender {
    std::vector<NLEMotionSegment> segments;
};

// A mask picture (white shows the overlay, black hides it) and its default placement.
struct MaskRender {
    QString image;  // absolute path
    NLEMaskRecord placement{};
};

// One title of a caption: its text item (lines separated by "\n") and its place.
struct CaptionTitleData {
    QString text;
    sVanFont font{};
    sVanFace face{};
    sVanShadow shadow{};
    sVanBorder border{};
    int32_t alignment = 1;  // 0 left, 1 centre, 2 right
    int32_t x = 50;         // centre, percent of the frame width
    int32_t y = 50;         // centre, percent of the frame height from the top
    MotionRender motion;    // empty: the title stands still
};

// Subtypes of ICaptionResource::GetSubtype.
enum CaptionSubtype : int32_t {
    CAPTION_TITLE = 0,
    CAPTION_TEXT_ANIMATION = 1,
    CAPTION_STYLE = 2,
    CAPTION_INTRO_WIDE = 3,
    CAPTION_INTRO_STANDARD = 4,
};

struct CaptionRender {
    int32_t subtype = CAPTION_TITLE;
    QString background;  // intros and credits: absolute path of the media behind the titles
    bool canMoveText = true;
    bool canChangeColors = true;
    std::vector<CaptionTitleData> titles;
};

// One item of the built-in library, as its descriptor file ("resource.json") describes it.
// The format is documented in resources/library/README.md. Only the member of the item's
// kind is filled; file paths are absolute and lie inside the item's folder.
struct ResourceDescriptor {
    int32_t kind = 0;    // NLEResourceKind
    QString identifier;  // unique in the library; what project files keep
    QString name;
    QString category;
    int32_t order = 0;  // listing order within a manager (then by folder)
    QString folder;
    QString thumbnail;     // empty when the item has none
    QString mainFile;      // the file that names the item (mask picture, luma map, background)
    int64_t duration = 0;  // milliseconds of the item's preview stream

    TransitionRender transition;
    EffectRender effect;
    MotionRender motion;
    MaskRender mask;
    CaptionRender caption;
};

}  // namespace engine
