// SPDX-License-Identifier: GPL-3.0-or-later
// The power tools' parts without a graph: face tracking (detection once per frame, faces held
// over a missed detection), a face cascade that cannot be loaded, and settings out of range.

#include "engine/render/services/CascadeFaceDetector.h"
#include "engine/render/services/FaceTracker.h"
#include "engine/render/services/Mosaic.h"
#include "engine/render/services/PowerTools.h"

#include <gtest/gtest.h>

#include <QColor>

#include <deque>

using mltservices::FaceTracker;

namespace {

// Answers the next scripted list of boxes on each call (none once the script ran out).
class ScriptedFaces final : public mltservices::FaceDetector {
public:
    explicit ScriptedFaces(std::deque<std::vector<QRectF>> script) : _script(std::move(script)) {}
    bool available() const override { return true; }
    std::vector<QRectF> faces(const QImage& grey) override
    {
        ++calls;
        EXPECT_EQ(grey.format(), QImage::Format_Grayscale8);
        EXPECT_LE(grey.width(), FaceTracker::kDetectionWidth);
        if (_script.empty())
            return {};
        std::vector<QRectF> next = _script.front();
        _script.pop_front();
        return next;
    }

    int calls = 0;

private:
    std::deque<std::vector<QRectF>> _script;
};

// A frame that differs from every other frame number.
QImage frame(int number)
{
    QImage picture(640, 360, QImage::Format_RGBA8888_Premultiplied);
    picture.fill(QColor(number * 7 % 256, number * 13 % 256, 90));
    return picture;
}

const QRectF kFace(0.4, 0.3, 0.2, 0.3);

}  // namespace

TEST(FaceTracking, EachFrameIsDetectedOnce)
{
    const auto detector = std::make_shared<ScriptedFaces>(std::deque<std::vector<QRectF>>{{kFace}});
    FaceTracker tracker(detector);
    EXPECT_EQ(tracker.faces(frame(1), 0), std::vector<QRectF>{kFace});
    EXPECT_EQ(tracker.faces(frame(1), 0), std::vector<QRectF>{kFace});  // a redraw
    EXPECT_EQ(tracker.faces(frame(1), 1), std::vector<QRectF>{kFace});  // a still picture's next frame
    EXPECT_EQ(detector->calls, 1);
    tracker.faces(frame(2), 2);
    EXPECT_EQ(detector->calls, 2);
}

TEST(FaceTracking, AFaceStaysCoveredForAFewFramesAfterADetectionMisses)
{
    const QRectF moved = kFace.translated(0.02, 0);
    const QRectF other(0.05, 0.05, 0.1, 0.1);
    // Frames 0 and 1 find the face, then nothing is found for a while; frame 10 finds it
    // moved a little, and another face, frame 11 only the other face.
    std::deque<std::vector<QRectF>> script = {{kFace}, {kFace}};
    for (int i = 2; i < 10; ++i)
        script.emplace_back();
    script.push_back({moved, other});
    script.push_back({other});
    FaceTracker tracker(std::make_shared<ScriptedFaces>(script));
    for (int position = 0; position < 12; ++position) {
        SCOPED_TRACE(position);
        const std::vector<QRectF> faces = tracker.faces(frame(position), position);
        if (position <= 1 + FaceTracker::kHeldFrames) {
            EXPECT_EQ(faces, std::vector<QRectF>{kFace});
        } else if (position < 10) {
            EXPECT_TRUE(faces.empty());
        } else if (position == 10) {
            EXPECT_EQ(faces, (std::vector<QRectF>{moved, other}));
        } else {
            EXPECT_EQ(faces, (std::vector<QRectF>{other, moved}));  // the moved face is held, once
        }
    }
}

TEST(FaceTracking, ACascadeThatCannotBeLoadedFindsNothing)
{
    mltservices::CascadeFaceDetector missing(QStringLiteral("/no/such/cascade.xml"));
    EXPECT_FALSE(missing.available());
    QImage grey(320, 180, QImage::Format_Grayscale8);
    grey.fill(128);
    EXPECT_TRUE(missing.faces(grey).empty());

    mltservices::CascadeFaceDetector real;
    EXPECT_TRUE(real.available()) << "install opencv-data (scripts/install-deps.sh)";
    EXPECT_TRUE(real.faces(grey).empty());
    EXPECT_TRUE(real.faces(QImage()).empty());
}

TEST(PowerToolSettings, NumbersOutOfRangeAreClampedAndAreasClipped)
{
    mlt_properties properties = mlt_properties_new();
    // A band reaching past the picture, a mosaic area hanging over the right edge with a block
    // far too large, an area that is no list of numbers, and an unknown face-off style.
    mlt_properties_set(properties, "tilt_shift", "250 -40 900 -90");
    mlt_properties_set(properties, "mosaic", "0.9 0.5 0.4 0.4 1000;nonsense;0.1 0.1");
    mlt_properties_set_int(properties, "face_off", 0);
    mltservices::PowerTools tools(properties);
    EXPECT_TRUE(tools.active());

    QImage picture(640, 360, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, (x + y) % 2 ? Qt::white : Qt::black);
    }
    tools.draw(picture, 0);
    // The band stands upright on the right edge, as wide as the picture: the left part of the
    // picture is blurred, the right half sharp.
    EXPECT_EQ(picture.pixelColor(10, 10), picture.pixelColor(11, 10));
    EXPECT_NE(picture.pixelColor(400, 300), picture.pixelColor(401, 300));
    // The area covers x from 0.7 to the edge, in blocks of the largest size.
    const int block = mltservices::Mosaic::scaledBlock(64, picture.height());
    EXPECT_EQ(block, 32);
    for (int x = 448; x < 640; x += 5)
        EXPECT_EQ(picture.pixelColor(x, 108), picture.pixelColor(448 + (x - 448) / block * block, 108 + 1));
    EXPECT_NE(picture.pixelColor(440, 180), picture.pixelColor(441, 180));  // left of the area
    mlt_properties_close(properties);

    mlt_properties none = mlt_properties_new();
    mlt_properties_set_int(none, "face_off", 7);  // clamped to the picture style, without a picture
    EXPECT_TRUE(mltservices::PowerTools(none).active());
    mlt_properties_close(none);
}
