// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace engine {

// Clip settings (Clip::setting) that the renderer reads. The model's editors write them;
// engine::PipSettings reads and writes the picture-in-picture ones.

// A picture-in-picture clip's own motion (never the library's shared one): a map of
// "segments", a list of maps with "startWidth", "startHeight", "startAngle", "endWidth",
// "endHeight", "endAngle" and "points" (x, y of the start point, two control points and the
// end point: eight numbers), sizes and points fractions of the frame with y from the top,
// angles whole degrees clockwise; and "resource", the library motion it was copied from (a
// reference map: "kind", "identifier", "name", "path"), absent for a placement of its own.
// Without it the clip stands centred at half the frame's width and height.
inline constexpr char kPipMotionKey[] = "pipMotion";

// Its mask: "resource" (reference map as above), "image" (the mask picture, white shows),
// "centerX", "centerY", "width", "height" (fractions of the clip's own picture).
inline constexpr char kPipMaskKey[] = "pipMask";

// Its chroma key: "enabled" (bool), "color" (packed R + G*256 + B*65536), "intensity" (the
// tolerance, 0 to 100).
inline constexpr char kPipChromaKeyKey[] = "pipChromaKey";

// Its gradient border: "enabled", "distance" (width in points of the 544 by 306 preview),
// "opacity" (0 to 100), "startColor", "endColor" (packed; top left to bottom right).
inline constexpr char kPipBorderKey[] = "pipBorder";

// Its drop shadow: "enabled", "distance" (offset right and down in preview points),
// "opacity" (0 to 100), "color" (packed).
inline constexpr char kPipShadowKey[] = "pipShadow";

// The clip processors' settings (VideoClipProcessor, AudioClipProcessor, ImageClipProcessor,
// ClipEffectValues), read back through ClipSettings. A missing key is the neutral value.
// Ranges are in ClipSettings.h.

// Picture of video, image and picture-in-picture clips: ints for brightness, contrast and
// saturation (0 leaves the picture as it is) and hue (degrees); the crop, a list of four ints
// (left, top, right, bottom in source pixels; an empty rectangle is no crop); the rotation,
// degrees clockwise (0, 90, 180 or 270); the mirror flags (1 left to right, 2 top to bottom).
inline constexpr char kBrightnessKey[] = "brightness";
inline constexpr char kContrastKey[] = "contrast";
inline constexpr char kSaturationKey[] = "saturation";
inline constexpr char kHueKey[] = "hue";
inline constexpr char kCropKey[] = "crop";
inline constexpr char kRotationKey[] = "rotation";
inline constexpr char kMirrorKey[] = "mirror";

// The power tools of video and image clips (drift is kept and saved, not rendered): face-off, a
// map of "style", "blockSize", "imagePath" and, for one of the program's pictures,
// "imageIdentifier" (its path below the resources folder, FaceOffPictures.h); tilt-shift, a
// map of "enabled", "centerX", "centerY", "distance", "angle"; drift, a map of "enabled",
// "step", "length"; the static mosaic, a map of "enabled" and "areas" (a list of ten maps of
// "blockSize", "inUse", "centerX", "centerY", "width", "height").
inline constexpr char kFaceOffKey[] = "faceOff";
inline constexpr char kTiltShiftKey[] = "tiltShift";
inline constexpr char kDriftKey[] = "drift";
inline constexpr char kStaticMosaicKey[] = "staticMosaic";

// Sound of audio clips (and of picture-in-picture clips of video): the volume, an int
// (100 leaves the sound as it is, 0 is silent); fade-in and fade-out, ints of milliseconds;
// the pitch, a double of semitones. The speed is the clip's own (ClipData::speed).
inline constexpr char kVolumeKey[] = "volume";
inline constexpr char kFadeInKey[] = "fadeIn";
inline constexpr char kFadeOutKey[] = "fadeOut";
inline constexpr char kPitchKey[] = "pitch";

// The motion of an image clip: a map of the motion resource as a project file keeps a
// resource ("kind", "name", "path", "identifier") and the clip's own copy of its path,
// "segments" (a list of maps, see ClipSettings::segmentSetting).
inline constexpr char kMotionKey[] = "motion";

// The parameter values of an effect clip: a list of doubles, one per parameter of its effect.
inline constexpr char kEffectValuesKey[] = "effectValues";

}  // namespace engine
