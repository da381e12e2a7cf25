// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/interfaces/IMotion.h"
#include "engine/interfaces/IVideoClipProcessor.h"

#include <QString>
#include <QVariantMap>

#include <optional>
#include <vector>

class INLEResource;

// The values the clip processors keep in a clip's settings store (keys in ClipRenderKeys.h):
// their ranges, the clamping the processors apply, and typed views for the processors and
// the renderer. A missing setting reads as the neutral value.
namespace engine::ClipSettings {

// Brightness, contrast and saturation; 0 leaves the picture as it is.
inline constexpr int32_t kMinColour = -100;
inline constexpr int32_t kMaxColour = 100;
// Hue: degrees around the colour wheel.
inline constexpr int32_t kMinHue = -180;
inline constexpr int32_t kMaxHue = 180;
// Volume: 0 is silent, 100 as recorded, 200 twice as loud.
inline constexpr int32_t kMinVolume = 0;
inline constexpr int32_t kNormalVolume = 100;
inline constexpr int32_t kMaxVolume = 200;
// Pitch in semitones.
inline constexpr double kMinPitch = -12.0;
inline constexpr double kMaxPitch = 12.0;
// Speed factor: the editors move it in steps of 0.5, the smallest step being the slowest.
inline constexpr double kMinSpeed = 0.5;
inline constexpr double kMaxSpeed = 4.0;
// Mosaic block size in pixels.
inline constexpr int32_t kMinMosaicBlock = 2;
inline constexpr int32_t kMaxMosaicBlock = 64;
inline constexpr int32_t kDefaultMosaicBlock = 20;
// Tilt-shift band: centre and width in percent, angle in whole degrees below a half turn.
inline constexpr int32_t kMaxPercent = 100;
inline constexpr int32_t kTiltShiftAngles = 180;
// Face-off styles.
inline constexpr int32_t kFaceOffNone = 0;
inline constexpr int32_t kFaceOffMosaic = 1;
inline constexpr int32_t kFaceOffPicture = 2;

struct Picture {
    int32_t brightness = 0;
    int32_t contrast = 0;
    int32_t saturation = 0;
    int32_t hue = 0;
    NLECropRect crop{};
    int32_t rotation = 0;  // degrees clockwise: 0, 90, 180 or 270
    int32_t mirror = 0;    // bit 1 left to right, bit 2 top to bottom

    bool hasCrop() const { return crop.right > crop.left && crop.bottom > crop.top; }
};

struct Sound {
    int32_t volume = kNormalVolume;
    int32_t fadeIn = 0;  // milliseconds
    int32_t fadeOut = 0;
    double pitch = 0.0;  // semitones
};

struct TiltShift {
    bool enabled = false;
    tagTiltShiftStruct band{50, 50, 0, 0, 0};
};

struct FaceOff {
    int32_t style = kFaceOffNone;
    int32_t blockSize = kDefaultMosaicBlock;
    QString imagePath;        // the picture of style kFaceOffPicture
    QString imageIdentifier;  // its path below the program's resources folder (FaceOffPictures.h)

    friend bool operator==(const FaceOff&, const FaceOff&) = default;
};

// A resource as a clip keeps it, so that it can be found again after a load (the setting is
// a map of "kind", "name", "path" and "identifier").
struct ResourceReference {
    int32_t kind = 0;  // NLEResourceKind
    QString name;
    QString path;
    QString identifier;
};

// What `resource` is, as a clip keeps it (kind 0 and empty texts for what it does not tell).
ResourceReference referenceOf(INLEResource* resource);
QVariantMap referenceSetting(const ResourceReference& reference);

Picture pictureOf(const QVariantMap& settings);
Sound soundOf(const QVariantMap& settings);
// The motion of an image clip: its resource and its own copy of the path (empty: none).
std::optional<ResourceReference> motionResourceOf(const QVariantMap& settings);
std::vector<NLEMotionSegment> motionOf(const QVariantMap& settings);
// One segment of a motion as every clip setting keeps it: a map of "startWidth",
// "startHeight", "startAngle", "endWidth", "endHeight", "endAngle" and "points" (x and y of
// the start point, two control points and the end point: eight numbers).
QVariantMap segmentSetting(const NLEMotionSegment& segment);
QVariantMap motionSetting(const ResourceReference& resource, const std::vector<NLEMotionSegment>& segments);
// The power tools of a video or image clip, clamped to their ranges (drift is not rendered
// and has no view here).
TiltShift tiltShiftOf(const QVariantMap& settings);
NLEStaticMosaic staticMosaicOf(const QVariantMap& settings);
FaceOff faceOffOf(const QVariantMap& settings);
// The face-off setting of `faceOff`, clamped; without an identifier when it has none.
QVariantMap faceOffSetting(const FaceOff& faceOff);
// The effect clip's parameter values; empty when it keeps none (the effect's defaults).
std::vector<double> effectValuesOf(const QVariantMap& settings);

int32_t clampColour(int32_t value);
int32_t clampHue(int32_t degrees);
int32_t clampVolume(int32_t volume);
int32_t clampFade(int32_t milliseconds);
int32_t clampMosaicBlock(int32_t pixels);
int32_t clampFaceOffStyle(int32_t style);
// Centre and width into 0..100 percent, the angle into 0..179 degrees.
tagTiltShiftStruct clampTiltShift(const tagTiltShiftStruct& band);
// Block size into its range, centre and size into 0..1 (what is no number becomes 0).
NLEMosaicArea clampMosaicArea(const NLEMosaicArea& area);
// Nothing for a value that is no number.
std::optional<double> clampPitch(double semitones);
std::optional<double> clampSpeed(double factor);
// The nearest quarter turn, in 0..270.
int32_t nearestQuarterTurn(int32_t degrees);
int32_t clampMirror(int32_t flags);
// Negative sides become 0.
QVariantList cropSetting(const NLECropRect& crop);

// The static mosaic a clip has before it is given one: switched off, ten unused areas of
// block size 20 in the middle of the frame, a fifth of it wide and high.
NLEStaticMosaic defaultStaticMosaic();

}  // namespace engine::ClipSettings
