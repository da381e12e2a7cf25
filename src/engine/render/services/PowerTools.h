// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FaceTracker.h"
#include "TiltShift.h"

#include <framework/mlt.h>

#include <QImage>
#include <QRectF>

#include <memory>
#include <optional>
#include <vector>

namespace mltservices {

// The power tools of a main-track clip, read once from its "editor_picture" filter's
// properties and kept with the filter (the per-clip face tracking lives here):
//   "tilt_shift"    "x y width angle": the sharp band's centre in percent of the picture
//                   (y from the top), its width in percent of the picture's width, its angle
//                   in degrees anticlockwise from horizontal (see TiltShift)
//   "mosaic"        areas "x y width height block" separated by ";": centre and size as
//                   fractions of the picture, block size (Mosaic::kReferenceHeight pixels)
//   "face_off"      1 pixelates the faces found, 2 covers them with "face_picture" (a
//                   picture file, drawn at each face's size with its transparency);
//                   "face_block" is the block size of style 1
// Out-of-range numbers are clamped. A face picture that cannot be read is logged once and
// the faces are pixelated instead.
class PowerTools {
public:
    explicit PowerTools(mlt_properties properties);
    // The tools of `filter`, read at its first frame.
    static PowerTools& of(mlt_filter filter);

    bool active() const { return _tiltShift || !_mosaic.empty() || _faceStyle != 0; }
    // Draws the tools on `picture` (Format_RGBA8888_Premultiplied): the clip's picture as it
    // fills the frame before its motion, frame `position` of the clip. Faces are looked for
    // on the picture as it came.
    void draw(QImage& picture, int position);

private:
    struct Area {
        QRectF rect;  // fractions of the picture
        int block;
    };

    void readMosaic(const char* areas);
    void readFaceOff(mlt_properties properties);
    void coverFaces(QImage& picture, const std::vector<QRectF>& faces) const;

    std::optional<TiltShift> _tiltShift;
    std::vector<Area> _mosaic;
    int _faceStyle = 0;
    int _faceBlock = 0;
    QImage _facePicture;
    std::unique_ptr<FaceTracker> _faces;
};

}  // namespace mltservices
