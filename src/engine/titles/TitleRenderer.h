// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/titles/TitleData.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>

class QPainter;

namespace engine {

// The one drawing of titles, used for the title editor's line images (INLETitle::RenderImage)
// and for every frame the timeline renders (the "editor_title" MLT service), so that the
// editor, the preview and the export show the same pixels.
//
// A title is laid out for a picture of a given size: font sizes, border widths and shadow
// distances are given for the preview's reference height of 306 pixels and scale with the
// picture's height. A line wider than kWrapShare of the picture's width is wrapped at word
// boundaries, in the same places on every picture of that shape (the title editor's text box
// wraps too). Its lines are aligned left, centred or right within the block of lines;
// the face fills the glyphs with a gradient from its start colour at the top of the block to
// its end colour at the bottom, the border strokes their outline (half of it outside) with a
// gradient of its own, the shadow is the whole silhouette moved by its distance and blurred.
// Further record parameters: face and border [1] opacity (0 to 255); shadow [0] opacity,
// [1], [2] distance right and down, [3] blur radius. A font family that is not installed is
// replaced by kDefaultFamily.
class TitleRenderer {
public:
    static constexpr double kReferenceHeight = 306.0;
    // The share of the picture's width a line may take before it wraps.
    static constexpr double kWrapShare = 0.9;
    static constexpr const char* kDefaultFamily = "DejaVu Sans";

    // The family the title is drawn in: its own when it is installed, else the default.
    static QString installedFamily(const QString& family);

    // The title alone on a transparent picture just large enough for it, as it is drawn on a
    // picture of `frame` size; a 1 x 1 transparent picture when it has nothing to draw (no
    // text, only empty lines, or an empty frame size).
    static QImage image(const TitleData& title, QSize frame);

    // Where image() goes on a picture of `frame` size while the title stands still: centred
    // on the title's centre (percent of the picture, y from the top), rounded to whole pixels.
    static QPoint placeOf(const QImage& image, const TitleData& title, QSize frame);

    // Draws `image` (made by image() for the same frame size) for frame `index` of a clip of
    // `count` frames: where placeOf() says, or along the title's motion (its centre on the
    // path, scaled by the path's size and turned by its angle, degrees clockwise).
    static void draw(QPainter& painter, const QImage& image, const TitleData& title, QSize frame, int64_t index,
                     int64_t count);
};

}  // namespace engine
