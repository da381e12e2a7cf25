// SPDX-License-Identifier: GPL-3.0-or-later
// The live picture: the newest picture with its aspect kept on black, fed by the engine's
// camera.

#include "RecordingTestSupport.h"

#include "player/FrameSink.h"
#include "recording/CaptureView.h"
#include "recording/ManualDeviceProvider.h"
#include "recording/MediaRecord.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <thread>

using recording::CaptureView;

namespace {

QColor shownAt(CaptureView& view, int x, int y)
{
    return view.grab().toImage().pixelColor(x, y);
}

QImage filled(const QSize& size, const QColor& color)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(color);
    return picture;
}

}  // namespace

TEST(CaptureView, ShowsTheNewestPictureCentredWithItsAspectKept)
{
    CaptureView view;
    view.resize(200, 100);
    EXPECT_EQ(shownAt(view, 100, 50), QColor(Qt::black));
    // Two pictures from a capture thread before the main thread looks: only the newest is shown.
    std::thread([&] {
        view.sink()->present(filled(QSize(50, 50), Qt::red));
        view.sink()->present(filled(QSize(50, 50), Qt::green));
    }).join();
    ASSERT_TRUE(testsupport::waitUntil([&] { return view.picturesShown() > 0; }));
    EXPECT_EQ(view.picturesShown(), 1);  // the newest picture won
    EXPECT_EQ(shownAt(view, 100, 50), QColor(Qt::green));
    EXPECT_EQ(shownAt(view, 20, 50), QColor(Qt::black));  // beside the square picture
    EXPECT_EQ(shownAt(view, 180, 50), QColor(Qt::black));

    view.showPicture(QImage());
    EXPECT_EQ(shownAt(view, 100, 50), QColor(Qt::black));
}

TEST(CaptureView, ShowsTheSelectedCameraLiveAndBlackWithoutOne)
{
    recording::ManualDeviceProvider provider({recordingtest::camera()});
    recording::MediaRecord engine(&provider);
    CaptureView view;
    view.resize(320, 120);  // wider than the camera's 4:3
    view.show();
    engine.setCaptureView(&view);
    engine.setCaptureView(nullptr);  // ignored
    ASSERT_TRUE(testsupport::waitUntil([&] { return view.picturesShown() >= 3; }));
    EXPECT_EQ(view.picture().height(), 120);
    EXPECT_EQ(view.picture().width(), 160);
    EXPECT_EQ(shownAt(view, 10, 60), QColor(Qt::black));
    EXPECT_NE(shownAt(view, 160, 60), QColor(Qt::black));

    engine.setSelectedVideoDevice(std::nullopt);
    ASSERT_TRUE(testsupport::waitUntil([&] { return view.picture().isNull(); }));
    EXPECT_EQ(shownAt(view, 160, 60), QColor(Qt::black));
}
