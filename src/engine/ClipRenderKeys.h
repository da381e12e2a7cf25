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

}  // namespace engine
