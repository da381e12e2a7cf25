// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/program/VideoClipProcessor.h"

#include "engine/program/Clip.h"
#include "engine/program/ClipRenderKeys.h"
#include "engine/program/ClipSettings.h"
#include "engine/program/FaceOffPictures.h"
#include "engine/com/WideString.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

using namespace ClipSettings;

// Setters pack their arguments into a QVariant, clamped where a range applies, and pass it to the
// clip's settings through store together with the value that counts as untouched. Getters decode
// the clip's current settings on each call, so the only state held here besides the clip is the
// face-off path last handed out. Speed bypasses the settings and goes to the clip directly.
// Out-pointers are tested before anything is written through them.
double nonNegative(double value)
{
    // The finite test has to come first, as std::max would pass infinity on and return a NaN given
    // as its first argument. Both become 0 here, as does -2.5, while 3.5 stays.
    return std::isfinite(value) ? std::max(value, 0.0) : 0.0;
}

QVariantMap mosaicArea(const NLEMosaicArea& stored)
{
    const NLEMosaicArea area = clampMosaicArea(stored);
    // The flag is stored as a bool, so an inUse of 2 and one of 1 give equal maps.
    return {{QStringLiteral("blockSize"), area.blockSize}, {QStringLiteral("inUse"), area.inUse != 0},
            {QStringLiteral("centerX"), area.centerX},     {QStringLiteral("centerY"), area.centerY},
            {QStringLiteral("width"), area.width},         {QStringLiteral("height"), area.height}};
}

QVariantMap tiltShiftSetting(bool enabled, const tagTiltShiftStruct& stored)
{
    const tagTiltShiftStruct band = clampTiltShift(stored);
    return {{QStringLiteral("enabled"), enabled},
            {QStringLiteral("centerX"), band.centerX},
            {QStringLiteral("centerY"), band.centerY},
            {QStringLiteral("distance"), band.distance},
            {QStringLiteral("angle"), band.angle}};
}

// Also builds the neutral value, so that both maps have the same keys and value types and can
// compare equal.
QVariantMap driftSetting(bool enabled, double step, double length)
{
    return {{QStringLiteral("enabled"), enabled},
            {QStringLiteral("step"), nonNegative(step)},
            {QStringLiteral("length"), nonNegative(length)}};
}

QVariantMap mosaicSetting(const NLEStaticMosaic& mosaic)
{
    QVariantList areas;
    // Areas not in use are stored too, in array order, so each keeps its place and its geometry
    // while it is off.
    for (const NLEMosaicArea& area : mosaic.areas)
        areas << mosaicArea(area);
    return {{QStringLiteral("enabled"), mosaic.enabled != 0}, {QStringLiteral("areas"), areas}};
}

}  // namespace

// The methods use the clip without a null test, so it must be given here; the member is const and
// holds it for the processor's whole life.
VideoClipProcessor::VideoClipProcessor(ComPtr<Clip> clip) : _clip(std::move(clip)) {}

int32_t VideoClipProcessor::store(const char* key, const QVariant& value, const QVariant& neutral)
{
    return _clip->setSetting(QString::fromLatin1(key), value, neutral) ? NLE_OK : NLE_INVALID_ARG;
}

// T is deduced from the pointer and the value alike, so a setting whose type differs from the
// out-pointer's fails to compile instead of being converted.
template <class T>
int32_t VideoClipProcessor::read(T* out, T value) const
{
    if (!out)
        return NLE_INVALID_ARG;
    *out = value;
    return NLE_OK;
}

int32_t VideoClipProcessor::GetBrightness(int32_t* value)
{
    return read(value, pictureOf(_clip->data().settings).brightness);
}

int32_t VideoClipProcessor::GetSaturation(int32_t* value)
{
    return read(value, pictureOf(_clip->data().settings).saturation);
}

int32_t VideoClipProcessor::GetContrast(int32_t* value)
{
    return read(value, pictureOf(_clip->data().settings).contrast);
}

int32_t VideoClipProcessor::GetCropRect(NLECropRect* rect)
{
    return read(rect, pictureOf(_clip->data().settings).crop);
}

// The result is the flags themselves, not a status code.
int32_t VideoClipProcessor::GetMirrorFlags()
{
    return pictureOf(_clip->data().settings).mirror;
}

int32_t VideoClipProcessor::GetRotation(int32_t* degrees)
{
    return read(degrees, pictureOf(_clip->data().settings).rotation);
}

int32_t VideoClipProcessor::SetBrightness(int32_t value)
{
    return store(kBrightnessKey, clampColour(value), 0);
}

int32_t VideoClipProcessor::SetSaturation(int32_t value)
{
    return store(kSaturationKey, clampColour(value), 0);
}

int32_t VideoClipProcessor::SetContrast(int32_t value)
{
    return store(kContrastKey, clampColour(value), 0);
}

int32_t VideoClipProcessor::SetCropRect(NLECropRect rect)
{
    return store(kCropKey, cropSetting(rect), cropSetting({0, 0, 0, 0}));
}

int32_t VideoClipProcessor::SetMirrorFlags(int32_t flags)
{
    return store(kMirrorKey, clampMirror(flags), 0);
}

int32_t VideoClipProcessor::SetRotation(int32_t degrees)
{
    // Rendering divides the stored angle by 90 in whole numbers, so an unsnapped 80 would show no
    // turn. A stored 180 shows only through the mirror flags, which are not touched here.
    return store(kRotationKey, nearestQuarterTurn(degrees), 0);
}

int32_t VideoClipProcessor::SetSpeed(double factor)
{
    const std::optional<double> speed = clampSpeed(factor);
    if (!speed)
        return NLE_INVALID_ARG;
    // Tested after the factor: an image clip answers NLE_INVALID_ARG to an unusable factor and
    // NLE_NOT_IMPLEMENTED to a usable one.
    if (!Clip::isMediaKind(_clip->data().kind))
        return NLE_NOT_IMPLEMENTED;
    return _clip->setSpeed(*speed) ? NLE_OK : NLE_INVALID_ARG;
}

int32_t VideoClipProcessor::GetSpeed(double* factor)
{
    return read(factor, _clip->data().speed);
}

int32_t VideoClipProcessor::SetHue(int32_t value)
{
    return store(kHueKey, clampHue(value), 0);
}

int32_t VideoClipProcessor::GetHue(int32_t* value)
{
    return read(value, pictureOf(_clip->data().settings).hue);
}

// When the lookup gives no identifier, the path decides: the path already stored keeps its
// identifier, while a new path is stored with an empty one, since the old identifier belongs to
// another picture.
int32_t VideoClipProcessor::SetFaceOff(int32_t style, int32_t blockSize, const wchar_t* imagePath)
{
    FaceOff faceOff{style, blockSize, stringWithWCharString(imagePath), {}};
    faceOff.imageIdentifier = FaceOffPictures::identifierOf(faceOff.imagePath);
    // A picture this installation does not have keeps the identifier it came with.
    if (const FaceOff kept = faceOffOf(_clip->data().settings);
        faceOff.imageIdentifier.isEmpty() && faceOff.imagePath == kept.imagePath)
        faceOff.imageIdentifier = kept.imageIdentifier;
    return store(kFaceOffKey, faceOffSetting(faceOff), faceOffSetting(FaceOff()));
}

int32_t VideoClipProcessor::GetFaceOff(int32_t* style, int32_t* blockSize, const wchar_t** imagePath)
{
    if (!style || !blockSize || !imagePath)
        return NLE_INVALID_ARG;
    const FaceOff faceOff = faceOffOf(_clip->data().settings);
    *style = faceOff.style;
    *blockSize = faceOff.blockSize;
    // The caller gets a bare pointer, which a local string would leave dangling on return, so the
    // text lives in a member that each successful call assigns anew.
    _faceOffPath = getWCharString(faceOff.imagePath);
    *imagePath = _faceOffPath.c_str();
    return NLE_OK;
}

int32_t VideoClipProcessor::SetTiltShift(bool enabled, const tagTiltShiftStruct* tiltShift)
{
    // A band is required even to switch the effect off.
    if (!tiltShift)
        return NLE_INVALID_ARG;
    // The band is stored while the effect is off as well, so only a disabled effect with the
    // default band counts as neutral.
    return store(kTiltShiftKey, tiltShiftSetting(enabled, *tiltShift), tiltShiftSetting(false, TiltShift().band));
}

int32_t VideoClipProcessor::GetTiltShift(bool* enabled, tagTiltShiftStruct* tiltShift)
{
    if (!enabled || !tiltShift)
        return NLE_INVALID_ARG;
    const TiltShift stored = tiltShiftOf(_clip->data().settings);
    *enabled = stored.enabled;
    *tiltShift = stored.band;
    return NLE_OK;
}

int32_t VideoClipProcessor::SetDrift(bool enabled, double step, double length)
{
    // Switching off with step 2 keeps the 2, as that differs from the neutral map; off with step
    // -1 and length 0 clamps to the neutral map itself.
    return store(kDriftKey, driftSetting(enabled, step, length), driftSetting(false, 0, 0));
}

int32_t VideoClipProcessor::GetDrift(bool* enabled, double* step, double* length)
{
    if (!enabled || !step || !length)
        return NLE_INVALID_ARG;
    // With nothing stored the map is empty and its missing values convert to false, 0 and 0, the
    // same as the neutral drift.
    const QVariantMap stored = _clip->setting(QString::fromLatin1(kDriftKey)).toMap();
    *enabled = stored.value(QStringLiteral("enabled")).toBool();
    *step = stored.value(QStringLiteral("step")).toDouble();
    *length = stored.value(QStringLiteral("length")).toDouble();
    return NLE_OK;
}

int32_t VideoClipProcessor::SetStaticMosaic(const NLEStaticMosaic* mosaic)
{
    if (!mosaic)
        return NLE_INVALID_ARG;
    return store(kStaticMosaicKey, mosaicSetting(*mosaic), mosaicSetting(defaultStaticMosaic()));
}

int32_t VideoClipProcessor::GetStaticMosaic(NLEStaticMosaic* mosaic)
{
    return read(mosaic, staticMosaicOf(_clip->data().settings));
}

}  // namespace engine
