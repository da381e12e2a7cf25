// SPDX-License-Identifier: GPL-3.0-or-later
// The position slider: its geometry (also without a length or a track), the position kept
// within the length and reported once per change, clicks and drags by real mouse events,
// its three-part drawing, and the preview's and editors' subclasses.

#include "PlayerViewsTestSupport.h"

#include "player/CustomSliderBar.h"
#include "player/CustomSliderBarDelegate.h"
#include "player/PIPPlayerProgressView.h"
#include "player/PlayerProgressView.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>

using namespace playerviewstest;

namespace {

// Plays the slider's owner in these tests: every callback appends one line of text, so a single
// list comparison checks the kind, the position and the order of the messages.
struct SliderRecorder : CustomSliderBarDelegate {
    void customSliderBarChangePosValue(CustomSliderBar*, qint64 pos) override
    {
        events << QStringLiteral("change %1").arg(pos);
    }
    void customSliderBarDragStateChanged(CustomSliderBar*, bool began, qint64 pos) override
    {
        events << QStringLiteral("%1 %2").arg(began ? "began" : "ended").arg(pos);
    }
    void customSliderBarChangePosValueWhenPlay(CustomSliderBar*, qint64 pos) override
    {
        events << QStringLiteral("play %1").arg(pos);
    }
    std::optional<double> progressViewLength() const override { return length; }

    QStringList events;
    // In seconds, while the slider's own length is in milliseconds. Left empty, it stands for a
    // delegate that has no length to offer.
    std::optional<double> length;
};

// A slider of `width` x 20 over `length` ms.
std::unique_ptr<CustomSliderBar> slider(int width, qint64 length)
{
    auto bar = std::make_unique<CustomSliderBar>();
    bar->resize(width, 20);
    // The length is set here, before a test attaches its recorder, so this setup never shows up
    // among the recorded events.
    bar->setLength(length);
    return bar;
}

// A picture `width` points wide, 4 high, of three bands: red up to `redEnd`, green, and blue
// from `blueStart`.
QPixmap bands(int width, int redEnd, int blueStart)
{
    QImage picture(width, 4, QImage::Format_ARGB32);
    for (int x = 0; x < width; ++x) {
        // `redEnd` is exclusive and `blueStart` inclusive: bands(9, 3, 6) paints columns 0 to 2
        // red, 3 to 5 green and 6 to 8 blue.
        const QColor colour = x < redEnd ? Qt::red : x >= blueStart ? Qt::blue : Qt::green;
        for (int y = 0; y < 4; ++y)
            picture.setPixelColor(x, y, colour);
    }
    return QPixmap::fromImage(picture);
}

QImage threeParts(const QPixmap& picture, int width)
{
    QImage canvas(width, 4, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. The clear background lets a test tell "nothing drawn"
    // from a colour.
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    CustomSliderBar::drawThreePartImage(painter, picture, QRectF(0, 0, width, 4));
    painter.end();
    return canvas;
}

}  // namespace

TEST(CustomSliderBar, TimesAndPointsAcrossTheTrack)
{
    struct Case {
        int width;
        qint64 length;
        double x;
        qint64 time;  // at x
        qint64 shownTime;
        float shownX;  // of shownTime
    };
    // The track leaves 14 points free at each side, so a 228-point slider has 200 points for 10000
    // ms, or 50 ms a point. x = 115.5 gives (115.5 - 14) * 50 = 5075, and x = 0 gives -700: times
    // left of the track are not clamped. Backwards, 5000 ms lies at 14 + 100 = 114. A width of 28
    // leaves no track at all, and a width of 10 less than none.
    const Case cases[] = {
        {228, 10000, 14, 0, 5000, 114},
        {228, 10000, 0, -700, 10000, 214},
        {228, 10000, 115.5, 5075, 0, 14},
        // Without a length or a track: time 0 at the track's start.
        {228, 0, 100, 0, 5000, 14},
        {228, -5, 100, 0, 5000, 14},
        {28, 10000, 20, 0, 5000, 14},
        {10, 10000, 20, 0, 5000, 14},
    };
    for (const Case& c : cases) {
        const auto bar = slider(c.width, c.length);
        EXPECT_EQ(bar->timeFromPointX(c.x), c.time) << c.width << " " << c.length << " " << c.x;
        EXPECT_FLOAT_EQ(bar->pointXFromTime(c.shownTime), c.shownX) << c.width << " " << c.length;
    }
    EXPECT_EQ(slider(228, 10000)->getSliderBarRect(), QRectF(14, 7, 200, 6));
    // The two margins need 28 points, more than this slider has, and the width must stop at 0
    // instead of turning negative.
    EXPECT_EQ(slider(10, 10000)->getSliderBarRect().width(), 0);
}

TEST(CustomSliderBar, PositionStaysWithinTheLengthAndEachRealChangeIsReported)
{
    SliderRecorder recorder;
    const auto bar = slider(228, 10000);
    bar->setDelegate(&recorder);
    // Clamped to the length, so the one message carries 10000 and not the value asked for.
    bar->setPos(20000);
    EXPECT_EQ(bar->pos(), 10000);
    // This call and the next both end at 10000, where the position already is, so neither adds a
    // message.
    bar->setPos(20000);
    bar->setPos(10000);
    bar->setPos(4000);
    // Shortening the length below the position of 4000 pulls the position along, and that counts
    // as a change to report.
    bar->setLength(3000);
    EXPECT_EQ(bar->pos(), 3000);
    EXPECT_EQ(recorder.events, QStringList({"play 10000", "play 4000", "play 3000"}));
}

TEST(CustomSliderBar, AClickJumpsOnceWithoutDragMessages)
{
    SliderRecorder recorder;
    const auto bar = slider(228, 10000);
    bar->setDelegate(&recorder);
    bar->show();
    // x = 114 is 100 points into the track, at 50 ms a point: 5000.
    QTest::mouseClick(bar.get(), Qt::LeftButton, {}, QPoint(114, 10));
    EXPECT_EQ(recorder.events, QStringList({"change 5000"}));
    recorder.events.clear();
    // Unclamped this would be (226 - 14) * 50 = 10600.
    QTest::mouseClick(bar.get(), Qt::LeftButton, {}, QPoint(226, 10));  // past the end: the length
    EXPECT_EQ(recorder.events, QStringList({"change 10000"}));
    EXPECT_EQ(bar->pos(), 0) << "only the owner moves the knob";
}

TEST(CustomSliderBar, ADragReportsItsStartEachMoveAndItsEnd)
{
    SliderRecorder recorder;
    const auto bar = slider(228, 10000);
    bar->setDelegate(&recorder);
    bar->show();
    // The press is at (64 - 14) * 50 = 2500. A plain click sends no "began", so the drag can only
    // be announced once the pointer moves, and it is then announced with the place of the press.
    QTest::mousePress(bar.get(), Qt::LeftButton, {}, QPoint(64, 10));
    QTest::mouseMove(bar.get(), QPoint(114, 10));
    // Left of the track: (4 - 14) * 50 = -500. Drag messages carry this negative time as it is, so
    // a delegate has to cope with values below 0.
    QTest::mouseMove(bar.get(), QPoint(4, 10));
    QTest::mouseRelease(bar.get(), Qt::LeftButton, {}, QPoint(4, 10));
    EXPECT_EQ(recorder.events, QStringList({"began 2500", "change 5000", "change -500", "ended -500"}));
}

TEST(CustomSliderBar, ThreePartCapsFollowThePictureAndTheRectangle)
{
    // A 9-point picture has caps of 3 points, drawn 4 wide into a wide rectangle.
    const QImage wide = threeParts(bands(9, 3, 6), 40);
    // The caps cover columns 0 to 3 and 36 to 39. Columns 4 and 35, right beside the seams, are
    // left unchecked.
    for (int x : {0, 3})
        EXPECT_EQ(wide.pixelColor(x, 2), QColor(Qt::red)) << x;
    for (int x : {5, 20, 34})
        EXPECT_EQ(wide.pixelColor(x, 2), QColor(Qt::green)) << x;
    for (int x : {36, 39})
        EXPECT_EQ(wide.pixelColor(x, 2), QColor(Qt::blue)) << x;
    // A 21-point picture has caps of 4 points; a 6-point rectangle gets 3-point caps.
    const QImage narrow = threeParts(bands(21, 4, 17), 6);
    // Two caps of 3 points fill all 6 columns, so no green is left between them.
    for (int x : {0, 1})
        EXPECT_EQ(narrow.pixelColor(x, 2), QColor(Qt::red)) << x;
    for (int x : {3, 4, 5})
        EXPECT_EQ(narrow.pixelColor(x, 2), QColor(Qt::blue)) << x;
    // A null picture draws nothing and leaves the canvas clear.
    EXPECT_TRUE(threeParts(QPixmap(), 6).pixelColor(3, 2) == QColor(Qt::transparent));
}

TEST(CustomSliderBar, DrawsTrackFilledPartAndKnobFromItsPictures)
{
    loadBundleSkins();
    const auto bar = slider(228, 10000);
    // Half of the length puts the knob's centre at x = 114. The 8-point knob then reaches from y =
    // 6 to 14 around the middle line, so y = 3 is clear of both the knob and the track, which
    // starts at 7.
    bar->setPos(5000);
    QPixmap knob(8, 8);
    knob.fill(Qt::yellow);
    bar->setProgressPointImage(knob);
    const QImage drawn = renderAlone(*bar);
    EXPECT_TRUE(near(drawn.pixelColor(60, 10), kAccent)) << "the filled part";
    EXPECT_TRUE(near(drawn.pixelColor(160, 10), kTrack)) << "the track";
    EXPECT_EQ(drawn.pixelColor(114, 10), QColor(Qt::yellow)) << "the knob";
    EXPECT_EQ(drawn.pixelColor(114, 3), QColor(Qt::transparent)) << "above the knob";
    // A span marked by a subclass.
    QImage marked(228, 20, QImage::Format_ARGB32);
    marked.fill(Qt::transparent);
    QPainter painter(&marked);
    // 7500 ms lies at 14 + 150 = 164 and 10000 ms at 214, so x = 190 is inside the span and x =
    // 150 before it.
    bar->drawHighlightSelectedFrom(painter, 7500, 10000);
    painter.end();
    EXPECT_TRUE(near(marked.pixelColor(190, 10), kAccent));
    EXPECT_EQ(marked.pixelColor(150, 10), QColor(Qt::transparent));
}

TEST(PlayerProgressView, FollowsItsDelegatesLengthInSeconds)
{
    PlayerProgressView view;
    // The view starts with a length of 1 ms, not 0.
    EXPECT_EQ(view.length(), 1);
    SliderRecorder recorder;
    view.setDelegate(&recorder);
    EXPECT_EQ(view.length(), 1) << "a delegate without a length leaves it alone";
    // 2500.9 ms: the fraction is cut off, not rounded up to 2501.
    recorder.length = 2.5009;
    view.delegateLengthChanged();
    EXPECT_EQ(view.length(), 2500);
    view.setPos(2000);
    // A length of zero becomes 1 ms again, and the position of 2000 is pulled down to it.
    recorder.length = 0.0;
    view.delegateLengthChanged();
    EXPECT_EQ(view.length(), 1);
    EXPECT_EQ(view.pos(), 1);
}

TEST(PIPPlayerProgressView, DrawsItsBackgroundUnderTheBar)
{
    loadBundleSkins();
    PlayerProgressView plain;
    PIPPlayerProgressView view;
    for (QWidget* widget : {static_cast<QWidget*>(&plain), static_cast<QWidget*>(&view)})
        widget->resize(228, 36);
    // x = 4 lies in the margin left of the track, where only a background could show.
    EXPECT_EQ(renderAlone(plain).pixelColor(4, 18), QColor(Qt::transparent));
    const QImage drawn = renderAlone(view);
    EXPECT_TRUE(near(drawn.pixelColor(4, 18), kControlBar)) << "the control bar slice";
    EXPECT_TRUE(near(drawn.pixelColor(100, 18), kTrack)) << "the track on top";
    QPixmap red(4, 4);
    red.fill(Qt::red);
    view.setBackImage(red);
    // y = 30 is below the track, so the replaced background is seen by itself.
    EXPECT_EQ(renderAlone(view).pixelColor(4, 30), QColor(Qt::red));
}
