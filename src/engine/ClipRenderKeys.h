#pragma once

namespace engine {

// Clip settings (Clip::setting) that the renderer reads. The model's editors write them.

// Where a picture-in-picture clip lies over the main picture: a map of "PointX", "PointY"
// (its centre), "ScaleWidth", "ScaleHeight" (its size), all fractions of the frame with y
// from the top, and "Angle" (degrees clockwise). Without it a clip is centred at half the
// frame's width and height.
inline constexpr char kPipPlacementKey[] = "pipPlacement";

}  // namespace engine
