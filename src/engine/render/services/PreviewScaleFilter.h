// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <framework/mlt.h>

namespace mltservices {

// "editor_preview_scale": a player's scaler, in place of MLT's "swscale" normaliser. Asked for
// an RGBA picture at another size than the media's, it takes the picture in the format it was
// decoded in and converts and scales it to RGBA in one pass (bilinear, with the media's YUV
// matrix and range), instead of converting the whole decoded picture to RGBA and scaling that.
// Asked for YUV 4:2:2 at another size (as a dissolve asks its two pictures), it makes that RGBA
// picture and converts it to YUV at the small size, where MLT would convert the whole decoded
// picture to YUV 4:2:2 (a scaler for each slice of it) and scale that (another scaler).
// Its scalers are kept from picture to picture (KeptScalers.h). Every other request goes
// through the "swscale" filter it holds, as it would without it. Either way the pictures of its
// producer are asked in the order of their frames (see DecodeOrder), so that a player's render
// threads do not make the decoder seek back.
// Made as kExportScaler, the same filter for an export: it keeps no pictures, and makes the
// RGBA pictures of a media file decoded as 4:2:0 YUV at any size, the media's own too (as a
// picture-in-picture transition asks the main track's), on libswscale's vectorised path, where
// MLT's reader converts with exact rounding and a scaler made for every picture, at several
// times the cost. Other requests, and other media, go the stock way.
inline constexpr const char* kExportScaler = "editor_export_scale";
// Set (1) on a frame whose picture is asked only to have its decoder decode it ahead: a player's
// scaler then makes nothing when it keeps a picture of that frame (the picture asked next is
// that one), and keeps none of the picture it makes.
inline constexpr const char* kReadyFrame = "editor_ready";
mlt_filter createPreviewScaleFilter(mlt_profile profile, mlt_service_type type, const char* id, char* arg);

}  // namespace mltservices
