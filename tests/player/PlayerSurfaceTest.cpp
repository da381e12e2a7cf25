// SPDX-License-Identifier: GPL-3.0-or-later
// The player surface: pictures stretched over the widget on black, the black frame and the
// crop mode.

#include "player/PlayerSurface.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

// Left half red, right half blue.
QImage halves()
{
    // A new QImage holds undefined pixels; the two rectangles together cover all 100 x 50 of them.
    QImage picture(100, 50, QImage::Format_RGBA8888);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 50, 50, Qt::red);
    painter.fillRect(50, 0, 50, 50, Qt::blue);
    return picture;
}

// grab() draws the widget into a picture even when it was never shown, so these tests need no
// window.
QColor shownAt(playback::PlayerSurface& surface, int x, int y)
{
    return surface.grab().toImage().pixelColor(x, y);
}

}  // namespace

TEST(PlayerSurface, ShowsThePictureOverItsWholeArea)
{
    playback::PlayerSurface surface;
    surface.setFrame(QRect(0, 0, 200, 100));
    EXPECT_EQ(shownAt(surface, 100, 50), QColor(Qt::black));
    surface.showPicture(halves());
    // The 100 x 50 picture is doubled to 200 x 100, so red meets blue at x 100. The points at 20
    // and 180 keep clear of the blended border.
    EXPECT_EQ(shownAt(surface, 20, 50), QColor(Qt::red));
    EXPECT_EQ(shownAt(surface, 180, 50), QColor(Qt::blue));
    EXPECT_EQ(surface.picturesShown(), 1);
}

TEST(PlayerSurface, BlackWinsUntilItIsLifted)
{
    playback::PlayerSurface surface;
    surface.setFrame(QRect(0, 0, 200, 100));
    surface.showPicture(halves());
    surface.setBlackFrame(true);
    EXPECT_EQ(shownAt(surface, 20, 50), QColor(Qt::black));
    // The black frame only hides the picture, which comes back here without being shown again.
    // fillBlack() drops the picture itself.
    surface.setBlackFrame(false);
    EXPECT_EQ(shownAt(surface, 20, 50), QColor(Qt::red));
    surface.fillBlack();
    EXPECT_EQ(shownAt(surface, 20, 50), QColor(Qt::black));
    EXPECT_TRUE(surface.picture().isNull());
}

TEST(PlayerSurface, CropModeShowsOnlyTheCropRectangle)
{
    playback::PlayerSurface surface;
    surface.setFrame(QRect(0, 0, 200, 100));
    surface.showPicture(halves());
    // The crop starts at x 50, where the blue half begins, so x 20 turns from red to blue once the
    // crop counts.
    surface.setVideoCropRectValue(50, 0, 100, 50);
    EXPECT_EQ(shownAt(surface, 20, 50), QColor(Qt::red));  // not in crop mode yet
    surface.setCropMode(true);
    EXPECT_EQ(shownAt(surface, 20, 50), QColor(Qt::blue));
    surface.setVideoCropRectValue(0, 0, 0, 0);  // empty: the whole picture
    EXPECT_EQ(shownAt(surface, 20, 50), QColor(Qt::red));
}
