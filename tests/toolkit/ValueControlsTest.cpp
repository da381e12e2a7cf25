// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolkitTestSupport.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "model/skins/SlicesManager.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationQueue.h"
#include "toolkit/CustomizeScroller.h"
#include "toolkit/PlaySliderBar.h"
#include "toolkit/PlaySliderBarDelegate.h"
#include "toolkit/SliderKnob.h"
#include "toolkit/TQCustomSliderCell.h"
#include "toolkit/TQTimeView.h"
#include "toolkit/ToolkitAccessibility.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// A strip of 11 cells `cell` points wide, 10 high, cell k in its own colour (`tone` tells the
// plain and the highlighted strip apart); `extra` points of another colour sit before the
// separator cell.
QPixmap digitStrip(int cell, int tone, int extra = 0)
{
    QImage image(11 * cell + extra, 10, QImage::Format_ARGB32);
    // A fill that matches no cell colour, so a separator taken from the unused points is noticed.
    image.fill(qRgb(1, 2, 3));
    for (int k = 0; k < 11; ++k) {
        // Digits 0 to 9 start at multiples of `cell`; only the separator is pushed right by
        // `extra`. With cells of 20 and 5 extra points it starts at 205 instead of 200.
        const int left = k == 10 ? 10 * cell + extra : k * cell;
        for (int x = left; x < left + cell; ++x)
            for (int y = 0; y < 10; ++y)
                image.setPixel(x, y, qRgb(20 * k, tone, 200));
    }
    return QPixmap::fromImage(image);
}

// Must stay the same formula as in digitStrip(), since expectCells() compares drawn pixels with
// it.
QRgb cellColour(int k, int tone)
{
    return qRgb(20 * k, tone, 200);
}

constexpr int kPlain = 100, kFocus = 250;
constexpr int kSeparator = 10;

// `cells` may stay empty where the caller passes its expectation to expectCells() itself;
// drawTime() does not read it.
struct TimeCase {
    qint64 milliseconds;
    double rate;
    std::vector<std::pair<int, int>> cells;  // (strip cell, tone) from the left
};

QImage drawTime(const TimeCase& c, int stripWidth = 220)
{
    TQTimeView view;
    // Whole division, with the rest handed to digitStrip() as extra points: 225 / 11 = 20, rest 5.
    const int cell = stripWidth / 11;
    view.setImage(digitStrip(cell, kPlain, stripWidth - 11 * cell));
    view.setFocusImage(digitStrip(cell, kFocus, stripWidth - 11 * cell));
    // Wide enough for a full time: 8 digits and 3 separators of 20 points take 220.
    view.resize(300, 30);
    view.drawTime(c.milliseconds, QPointF(0, 0), true, c.rate);
    return toolkittest::renderAlone(view);
}

void expectCells(const QImage& image, const std::vector<std::pair<int, int>>& cells, const std::string& label)
{
    // Samples the middle of each cell, which fits strips with 20-point cells only. Row 25 lies in
    // the lowest 10 of the view's 30 rows, where digits placed at (0, 0) appear, so that point
    // counts from the bottom edge.
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(QColor(image.pixel(int(20 * i + 10), 25)), QColor(cellColour(cells[i].first, cells[i].second)))
            << label << ", cell " << i;
}

// Two-digit fields with separators, from the left, each field plain or highlighted.
std::vector<std::pair<int, int>> shown(std::array<int, 4> fields, std::array<bool, 4> focus)
{
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < 4; ++i) {
        const int tone = focus[i] ? kFocus : kPlain;
        cells.emplace_back(fields[i] / 10, tone);
        cells.emplace_back(fields[i] % 10, tone);
        // A separator takes the tone of the field before it, and none follows the last field,
        // which makes 11 cells in all.
        if (i < 3)
            cells.emplace_back(kSeparator, tone);
    }
    return cells;
}

}  // namespace

TEST(TQTimeView, LeadingZeroFieldsArePlainTheRestHighlighted)
{
    // 3723040 ms is 1 h, 2 min, 3 s and 40 ms; at 25 frames a second a frame lasts 40 ms, so the
    // last field is 1. Highlighting starts at the first field that is not zero and covers the ones
    // after it; a time of 0 stays plain throughout.
    const TimeCase cases[] = {
        {3723040, 25, shown({1, 2, 3, 1}, {true, true, true, true})},
        {63040, 25, shown({0, 1, 3, 1}, {false, true, true, true})},
        {0, 25, shown({0, 0, 0, 0}, {false, false, false, false})},
        {40, 25, shown({0, 0, 0, 1}, {false, false, false, true})},
    };
    for (const TimeCase& c : cases)
        expectCells(drawTime(c), c.cells, std::to_string(c.milliseconds));
}

TEST(TQTimeView, FrameRatesAndOutOfRangeTimes)
{
    struct Case {
        qint64 milliseconds;
        double rate;
        std::array<int, 4> fields;
    } cases[] = {
        {1040, 0, {0, 0, 1, 1}},      // 0 counts as 25
        {999, 30, {0, 0, 0, 30}},     // 33-millisecond frames: the last ten show frame 30
        {1040, 2000, {0, 0, 1, 40}},  // frames of 1 millisecond, not a division by zero
        {1999, 2000, {0, 0, 1, 99}},  // two digits
        {1040, -5, {0, 0, 1, 1}},     // below 1: 25
        {1040, std::numeric_limits<double>::quiet_NaN(), {0, 0, 1, 1}},
        {-5000, 25, {0, 0, 0, 0}},  // negative: 0
        {150LL * 3600000, 25, {99, 0, 0, 0}},
    };
    // Goes to the static fields() directly, so rates and limits are checked without any drawing.
    // 150 hours stop at 99 in the first field, with the other fields unaffected.
    for (const Case& c : cases)
        EXPECT_EQ(TQTimeView::fields(std::chrono::milliseconds(c.milliseconds), c.rate), c.fields)
            << c.milliseconds << " at " << c.rate;
    // 1000 / 30 is cut to 33, so 999 / 33 gives frame 30. 1000 / 2000 would be cut to 0 and is
    // raised to 1.
    EXPECT_EQ(TQTimeView::frameLength(30), 33);
    EXPECT_EQ(TQTimeView::frameLength(2000), 1);
    expectCells(drawTime({999, 30, {}}), shown({0, 0, 0, 30}, {false, false, false, true}), "rate 30");
}

TEST(TQTimeView, CellsAreWholeEleventhsAndTheSeparatorIsTheLastCell)
{
    EXPECT_EQ(TQTimeView::cellWidth(digitStrip(20, kPlain)), 20);
    EXPECT_EQ(TQTimeView::cellWidth(digitStrip(20, kPlain, 5)), 20);
    // 225 points: 20-point cells, the separator from 205 to 225 (the 5 points before it unused).
    const QImage image = drawTime({3723040, 25, {}}, 225);
    expectCells(image, shown({1, 2, 3, 1}, {true, true, true, true}), "225 wide");
    // The first separator covers x 40 to 59. Taken from 200 instead of 205, its left end would
    // show the strip's fill colour.
    EXPECT_EQ(QColor(image.pixel(40, 25)), QColor(cellColour(kSeparator, kFocus)));
    EXPECT_EQ(QColor(image.pixel(59, 25)), QColor(cellColour(kSeparator, kFocus)));
}

TEST(TQTimeView, WithoutDigitsOnlyTheBackgroundIsDrawn)
{
    TQTimeView view;
    QPixmap background(4, 4);
    background.fill(Qt::darkGreen);
    // A 4 x 4 background has to be stretched to reach the far corner probed below.
    view.setBackgroundImage(background);
    view.resize(200, 30);
    // A time is set although the view has no digit pictures; drawing must cope with that.
    view.drawTime(3723040, QPointF(0, 0), true, 25);
    const QImage image = toolkittest::renderAlone(view);
    EXPECT_EQ(QColor(image.pixel(10, 25)), QColor(Qt::darkGreen));
    EXPECT_EQ(QColor(image.pixel(199, 0)), QColor(Qt::darkGreen));

    view.setBackgroundImage({});
    EXPECT_EQ(qAlpha(toolkittest::renderAlone(view).pixel(10, 25)), 0);
}

namespace {

QPixmap solid(const QColor& colour, int width, int height)
{
    QPixmap picture(width, height);
    picture.fill(colour);
    return picture;
}

// A slider 100 wide with a 5-column coded track and solid knobs 11 x 11.
struct Slider {
    QWidget window;
    // A child of the window, which deletes it.
    TQCustomSliderCell* slider = new TQCustomSliderCell(&window);
    Slider()
    {
        slider->setSliderTrackImage(toolkittest::codedPicture(5, 4));
        slider->setKnobNormalImage(solid(Qt::gray, 11, 11));
        slider->setKnobFocusImage(solid(Qt::blue, 11, 11));
        slider->setRange(0, 100);
        slider->setGeometry(0, 0, 100, 17);
        window.resize(120, 40);
        window.show();
        // GoogleTest's ASSERT macros cannot be used in a constructor, so a window that fails to
        // show is reported and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

}  // namespace

TEST(TQCustomSliderCell, TrackInThreePartsFromTheKnobsQuarter)
{
    Slider s;
    s.slider->setKnobNormalImage({});  // no knob over the track (its size stays the standard 11)
    const QImage image = toolkittest::renderAlone(*s.slider);
    // x0 = 11 / 4 + 2 = 4, caps of 2, the bar 100 - 5 = 95 long: the left cap at 4 and 5, the
    // middle column from 6 to 96, the right cap (columns 3 and 4) at 97 and 98. The track is
    // centred: rows 7 to 10 of 17.
    EXPECT_EQ(qAlpha(image.pixel(3, 8)), 0);
    // Image row 1, as y 8 is the second of the track's rows 7 to 10.
    EXPECT_EQ(QColor(image.pixel(4, 8)), QColor(toolkittest::coded(0, 1)));
    EXPECT_EQ(QColor(image.pixel(5, 8)), QColor(toolkittest::coded(1, 1)));
    EXPECT_EQ(QColor(image.pixel(50, 7)), QColor(toolkittest::coded(2, 0)));
    EXPECT_EQ(QColor(image.pixel(50, 10)), QColor(toolkittest::coded(2, 3)));
    EXPECT_EQ(QColor(image.pixel(97, 8)), QColor(toolkittest::coded(3, 1)));
    EXPECT_EQ(QColor(image.pixel(98, 8)), QColor(toolkittest::coded(4, 1)));
    // The row just above the track, which shows that it is not stretched to the slider's height.
    EXPECT_EQ(qAlpha(image.pixel(50, 6)), 0);
}

TEST(TQCustomSliderCell, TickMarksAreWhiteAndTheKnobTwoPointsTaller)
{
    Slider s;
    const QRectF plainKnob = s.slider->knobRect();
    EXPECT_EQ(plainKnob.size(), QSizeF(11, 11));
    s.slider->setNumberOfTickMarks(3);
    // Tick marks need room below the bar, so the slider gets its new preferred height before the
    // rectangles are read.
    s.slider->resize(100, s.slider->sizeHint().height());
    const QRectF knob = s.slider->knobRect();
    const QRectF bar = s.slider->barRect();
    EXPECT_EQ(knob.height(), 13);
    // An 11-point knob is centred on the bar and rounded, then moved down by 2; the 13 points of
    // height do not enter into the centring.
    EXPECT_EQ(knob.top(), bar.top() + std::round((bar.height() - 11) / 2) + 2) << "2 points lower";
    const QImage image = toolkittest::renderAlone(*s.slider);
    for (int i = 0; i < 3; ++i) {
        const QRectF tick = s.slider->rectOfTickMarkAtIndex(i);
        ASSERT_FALSE(tick.isEmpty());
        // Read one row below the tick's top, at its left edge, since a tick is only 1 point wide.
        EXPECT_EQ(QColor(image.pixel(int(tick.x()), int(tick.y()) + 1)), QColor(Qt::white)) << i;
        EXPECT_EQ(tick.width(), 1);
    }
    // Three marks have the indexes 0 to 2; one past the end gives an empty rectangle.
    EXPECT_TRUE(s.slider->rectOfTickMarkAtIndex(3).isEmpty());

    // Neither setter takes over what it is given here: the marks stay below and the control size
    // stays 1.
    s.slider->setTickMarkPosition(QSlider::TicksAbove);
    s.slider->setControlSize(0);
    EXPECT_EQ(s.slider->tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(s.slider->controlSize(), 1);
}

TEST(TQCustomSliderCell, TheKnobShowsItsFocusPictureWhileDragged)
{
    Slider s;
    s.slider->setValue(0);
    // Asks for the knob's place on each call, so the probe follows the knob after a drag.
    auto knobColour = [&] {
        const QImage image = toolkittest::renderAlone(*s.slider);
        return QColor(image.pixel(s.slider->knobRect().center().toPoint()));
    };
    EXPECT_EQ(knobColour(), QColor(Qt::gray));
    // Pressing the knob's centre picks it up without moving it.
    QTest::mousePress(s.slider, Qt::LeftButton, {}, s.slider->knobRect().center().toPoint());
    EXPECT_TRUE(s.slider->isPressed());
    EXPECT_EQ(knobColour(), QColor(Qt::blue));
    QTest::mouseMove(s.slider, QPoint(50, 8));
    // The knob's travel does not match the 100 values point for point, hence the tolerance of 2.
    EXPECT_NEAR(s.slider->value(), 50, 2);
    EXPECT_EQ(knobColour(), QColor(Qt::blue));
    QTest::mouseRelease(s.slider, Qt::LeftButton, {}, QPoint(50, 8));
    EXPECT_FALSE(s.slider->isPressed());
    EXPECT_EQ(knobColour(), QColor(Qt::gray));

    QTest::keyClick(s.slider, Qt::Key_Right);
    EXPECT_EQ(s.slider->value(), s.slider->sliderPosition()) << "keys move it as a slider";
}

namespace {

// A scroll area 200 x 150 over content of `content`, its bars CustomizeScrollers.
struct Scrolled {
    // The area takes ownership of both bars and of the label through the setters below.
    QScrollArea area;
    CustomizeScroller* vertical = new CustomizeScroller;
    CustomizeScroller* horizontal = new CustomizeScroller;
    explicit Scrolled(QSize content)
    {
        // The bars already exist by now, as member initialisers run before the constructor's body.
        // The slices are loaded before the area receives the bars.
        toolkittest::loadBundleSkins();
        auto* label = new QLabel;
        label->setFixedSize(content);
        area.setWidget(label);
        area.setVerticalScrollBar(vertical);
        area.setHorizontalScrollBar(horizontal);
        // Keeps a bar in place even when the content fits, which the test of a slot without knob
        // relies on.
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area.resize(200, 150);
        area.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&area));
    }
};

// A picture `width` x `height` whose rows (`alongRows`) or columns are red in the first
// `cap`, green in the next one and blue after it.
QPixmap threeBands(int width, int height, int cap, bool alongRows)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The green band is a single line: with 21 lines and a cap of 10 there are 10 red, 1
            // green and 10 blue, so any stretched green marks the middle.
            const int at = alongRows ? y : x;
            image.setPixel(x, y, at < cap ? qRgb(255, 0, 0) : at == cap ? qRgb(0, 255, 0) : qRgb(0, 0, 255));
        }
    }
    return QPixmap::fromImage(image);
}

}  // namespace

TEST(CustomizeScroller, TakesItsOrientationsSlicesInItsScrollArea)
{
    Scrolled s(QSize(400, 400));
    // Both bars were created alike, so the orientation comes from the side of the area they were
    // given to.
    EXPECT_FALSE(s.vertical->isHorizontal());
    EXPECT_TRUE(s.horizontal->isHorizontal());
    EXPECT_TRUE(s.vertical->isSkinned());
    // Compared as images, since QPixmap has no comparison of its own.
    EXPECT_EQ(s.vertical->knobImage().toImage(),
              SlicesManager::defaultManager().sliceNamed("v_knob", "mainform").toImage());
    EXPECT_EQ(s.horizontal->bkImage().toImage(),
              SlicesManager::defaultManager().sliceNamed("h_background", "mainform").toImage());
    EXPECT_EQ(s.vertical->width(), 15) << "as wide as its slot picture";
}

TEST(CustomizeScroller, AVerticalSlotOf21PointsHas10PointCaps)
{
    Scrolled s(QSize(150, 2000));
    s.vertical->setBkImage(threeBands(15, 21, 10, true));
    s.vertical->setIncreaseImage({});  // no arrows and a clear knob: the slot alone
    // Transparent rather than null: without a knob picture the bar would fall back to the standard
    // look and draw no slot picture.
    s.vertical->setKnobImage(solid(Qt::transparent, 15, 11));
    const QImage image = toolkittest::renderAlone(*s.vertical);
    // The slot lies between the arrows' parts, 14 points each.
    const int top = 14, bottom = s.vertical->height() - 14;
    // The caps keep their 10 rows at any bar height: red from `top` to top + 9, blue from bottom -
    // 10 to bottom - 1, and the one green row stretched over all that lies between.
    EXPECT_EQ(QColor(image.pixel(7, top)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(7, top + 9)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(7, bottom - 11)), QColor(Qt::green));
    EXPECT_EQ(QColor(image.pixel(7, bottom - 10)), QColor(Qt::blue));
    EXPECT_EQ(QColor(image.pixel(7, bottom - 1)), QColor(Qt::blue));
}

TEST(CustomizeScroller, AKnobUnder15PointsIsNotDrawn)
{
    Scrolled s(QSize(2000, 2000));
    s.horizontal->setBkImage(solid(Qt::darkGray, 21, 10));  // the bar keeps the standard 14 points
    s.horizontal->setKnobImage(solid(Qt::yellow, 11, 15));
    QCoreApplication::processEvents();  // the area lays the thinner bar out
    // The rest only means something while the bar is thinner than the limit, so the test stops
    // here otherwise.
    ASSERT_LT(s.horizontal->height(), 15);
    const QImage image = toolkittest::renderAlone(*s.horizontal);
    // Scans the whole length, so the result does not depend on where the knob would sit.
    for (int x = 0; x < image.width(); ++x)
        ASSERT_NE(QColor(image.pixel(x, image.height() / 2)), QColor(Qt::yellow)) << x;

    // This picture is only 11 points long yet is drawn, so the limit applies to the thickness
    // across the bar. At value 0 the knob starts right below the arrow's 14 points, which puts row
    // 20 on it.
    s.vertical->setKnobImage(solid(Qt::yellow, 15, 11));
    const QImage vertical = toolkittest::renderAlone(*s.vertical);
    EXPECT_EQ(s.vertical->width(), 15);
    EXPECT_EQ(QColor(vertical.pixel(7, 20)), QColor(Qt::yellow)) << "15 points wide: drawn";
}

TEST(CustomizeScroller, AHorizontalSlotWithoutKnobStretchesOnlyItsMiddle)
{
    Scrolled s(QSize(100, 2000));  // fits across: no knob
    s.horizontal->setBkImage(threeBands(21, 15, 10, false));
    s.horizontal->setIncreaseImage({});
    // An empty range is what leaves the bar without a knob.
    ASSERT_EQ(s.horizontal->maximum(), s.horizontal->minimum());
    const QImage image = toolkittest::renderAlone(*s.horizontal);
    const int middle = s.horizontal->height() / 2;
    // The slot begins at x 14 after the arrow's part; with caps, red would reach to x 23 here and
    // blue would cover the other end.
    EXPECT_EQ(QColor(image.pixel(15, middle)), QColor(Qt::green)) << "no left cap";
    EXPECT_EQ(QColor(image.pixel(s.horizontal->width() / 2, middle)), QColor(Qt::green));
    EXPECT_EQ(QColor(image.pixel(s.horizontal->width() - 16, middle)), QColor(Qt::green)) << "no right cap";
}

TEST(CustomizeScroller, ArrowsShowTheirPressedPictures)
{
    Scrolled s(QSize(150, 2000));
    s.vertical->setDecreaseImage(solid(Qt::red, 15, 15));
    s.vertical->setDecreaseHightlightImage(solid(Qt::magenta, 15, 15));
    s.vertical->setIncreaseImage(solid(Qt::green, 15, 15));
    s.vertical->setIncreaseHightlightImage(solid(Qt::cyan, 15, 15));
    const int bottom = s.vertical->height() - 1;
    QImage image = toolkittest::renderAlone(*s.vertical);
    EXPECT_EQ(QColor(image.pixel(7, 0)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(7, bottom)), QColor(Qt::green));
    EXPECT_EQ(QColor(image.pixel(7, bottom - 14)), QColor(Qt::green)) << "its own 15 points, not the part's 14";
    // A value inside the range, so the arrow pressed next still has room to scroll.
    s.vertical->setValue(500);
    QTest::mousePress(s.vertical, Qt::LeftButton, {}, QPoint(7, bottom - 3));
    // Rendered between press and release, while the arrow is held down. Only the pressed arrow may
    // change its picture.
    image = toolkittest::renderAlone(*s.vertical);
    EXPECT_EQ(QColor(image.pixel(7, bottom)), QColor(Qt::cyan));
    EXPECT_EQ(QColor(image.pixel(7, 0)), QColor(Qt::red));
    QTest::mouseRelease(s.vertical, Qt::LeftButton, {}, QPoint(7, bottom - 3));
}

TEST(CustomizeScroller, WithoutAKnobPictureItDrawsTheStandardBar)
{
    Scrolled s(QSize(150, 2000));
    s.vertical->setKnobImage({});
    EXPECT_FALSE(s.vertical->isSkinned());
    QScrollBar standard(Qt::Vertical);
    // Range, page step and size decide the knob's length and place, so the reference bar must
    // share them for the images to be equal; both bars stand at the value 0.
    standard.setRange(s.vertical->minimum(), s.vertical->maximum());
    standard.setPageStep(s.vertical->pageStep());
    standard.resize(s.vertical->size());
    EXPECT_EQ(toolkittest::renderAlone(*s.vertical), toolkittest::renderAlone(standard));
}

namespace {

// Writes the delegate's calls into one list, so a test can check their order as well as their
// number.
struct Recorder : PlaySliderBarDelegate {
    QStringList events;
    void playSliderBarDidStartDragging(PlaySliderBar*) override { events << "start"; }
    void playSliderBar(PlaySliderBar*, float value) override { events << QString("change %1").arg(value); }
    void playSliderBarDidStopDragging(PlaySliderBar*) override { events << "stop"; }
};

// A bar 248 wide (a 200-point track between the default 24-point distances), 25 high.
struct Bar {
    // Declared before `bar`, whose initialiser needs the window as its parent.
    QWidget window;
    PlaySliderBar* bar;
    Recorder recorder;
    // Only widths above 2 x 24 leave a track: 248 gives 200 points, 2 for each unit of the default
    // maximum of 100.
    explicit Bar(int width = 248) : bar(new PlaySliderBar(QRect(0, 0, width, 25), &window))
    {
        bar->setDelegate(&recorder);
        window.resize(width, 40);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Uses the height of the knob's centre, since the bar ignores clicks above the knob's band.
    QPoint trackPoint(int x) const { return QPoint(x, bar->knob()->geometry().center().y()); }
};

}  // namespace

TEST(PlaySliderBar, DefaultsAndTheKnobsPlace)
{
    Bar b;
    EXPECT_EQ(b.bar->maxValue(), 100);
    EXPECT_EQ(b.bar->sliderBottomDistance(), 7.5f);
    EXPECT_EQ(b.bar->knobBottomDistance(), 5.0f);
    EXPECT_EQ(b.bar->knobSize(), QSizeF(15, 15));
    EXPECT_EQ(b.bar->trackLength(), 200);
    // 24 - 7.5 = 16.5 is rounded to 17; down, 25 - 5 - 15 = 5.
    EXPECT_EQ(b.bar->knob()->geometry(), QRect(17, 5, 15, 15)) << "x 24 - 7.5, 5 above the bottom";

    b.bar->setValue(150);
    EXPECT_EQ(b.bar->value(), 100) << "reports the maximum";
    // 24 + 200 - 7.5 = 216.5, rounded to 217.
    EXPECT_EQ(b.bar->knob()->x(), 217) << "at the track's right end";
    // NaN fails every ordinary comparison, so it needs its own handling to end up as 0.
    b.bar->setValue(std::nanf(""));
    EXPECT_EQ(b.bar->value(), 0);
    b.bar->setValue(-3);
    EXPECT_EQ(b.bar->value(), 0);
}

TEST(PlaySliderBar, MaximumsOfZeroOrLessAreIgnored)
{
    Bar b;
    b.bar->setValue(80);
    // A refused maximum must leave the old maximum and the value untouched, NaN included.
    for (float maximum : {0.0f, -5.0f, std::nanf("")}) {
        b.bar->setMaxValue(maximum);
        EXPECT_EQ(b.bar->maxValue(), 100) << maximum;
        EXPECT_EQ(b.bar->value(), 80);
    }
    b.bar->setMaxValue(40);
    EXPECT_EQ(b.bar->value(), 40) << "a smaller maximum clamps the value";
}

TEST(PlaySliderBar, AClickMidTrackGivesFiftyWithStartChangeStop)
{
    Bar b;
    int posted = 0;
    notice::PlaySliderBarDidChangeValue.observe(
        platform::notificationObject(b.bar),
        [&](const PlaySliderValue& change) {
            // Counted because the check below would go unnoticed if the notification never came.
            ++posted;
            EXPECT_EQ(change.value, 50);
        },
        &b.window);
    // (124 - 24) / 200 of the maximum 100 gives 50.
    QTest::mouseClick(b.bar, Qt::LeftButton, {}, b.trackPoint(124));
    EXPECT_EQ(b.bar->value(), 50);
    EXPECT_EQ(b.recorder.events, QStringList({"start", "change 50", "stop"}));
    EXPECT_EQ(posted, 1);

    b.recorder.events.clear();
    QTest::mouseClick(b.bar, Qt::LeftButton, {}, QPoint(124, 1));
    EXPECT_TRUE(b.recorder.events.isEmpty()) << "above the knob's band";
    // The knob now stands at x 117 to 131, centred on 124, so this click picks it up without a
    // change of value.
    QTest::mouseClick(b.bar, Qt::LeftButton, {}, b.bar->knob()->geometry().center());
    EXPECT_EQ(b.recorder.events, QStringList({"start", "stop"})) << "on the knob: no jump";
    b.recorder.events.clear();
    b.bar->setEnabled(false);
    QTest::mouseClick(b.bar, Qt::LeftButton, {}, b.trackPoint(60));
    EXPECT_TRUE(b.recorder.events.isEmpty());
}

TEST(PlaySliderBar, DragsFollowThePointerUpToTheTracksEnd)
{
    Bar b;
    QTest::mousePress(b.bar, Qt::LeftButton, {}, b.bar->knob()->geometry().center());
    // (74 - 24) / 200 x 100 = 25.
    QTest::mouseMove(b.bar, b.trackPoint(74));
    EXPECT_EQ(b.bar->value(), 25);
    // Points beyond either end of the track count as that end.
    QTest::mouseMove(b.bar, b.trackPoint(400));
    EXPECT_EQ(b.bar->value(), 100);
    QTest::mouseMove(b.bar, b.trackPoint(-50));
    EXPECT_EQ(b.bar->value(), 0);
    QTest::mouseRelease(b.bar, Qt::LeftButton, {}, b.trackPoint(-50));
    // The release happens where the last move ended, so it adds "stop" but no further change.
    EXPECT_EQ(b.recorder.events, QStringList({"start", "change 25", "change 100", "change 0", "stop"}));
}

TEST(PlaySliderBar, ChangesAreCoalescedByName)
{
    Bar b;
    QList<float> seen;
    // No sender is named, so the other bar's change would be seen too if it were delivered.
    notice::PlaySliderBarDidChangeValue.observe(
        {}, [&](const PlaySliderValue& change) { seen << change.value; }, &b.window);
    // A change of another bar still waiting in the queue is dropped by the drag's, by name.
    platform::NotificationQueue::defaultQueue().enqueueNotification(
        notice::PlaySliderBarDidChangeValue.notification(QVariant(7), {7.0f}),
        platform::NotificationQueue::PostWhenIdle);
    QTest::mousePress(b.bar, Qt::LeftButton, {}, b.bar->knob()->geometry().center());
    // Each step of 10 points is worth 5, the first being (34 - 24) / 200 x 100 = 5.
    for (int x : {34, 44, 54, 64})
        QTest::mouseMove(b.bar, b.trackPoint(x));
    QTest::mouseRelease(b.bar, Qt::LeftButton, {}, b.trackPoint(64));
    // Gives notifications still waiting for idle time the chance to arrive before the list is
    // checked. The 7 must be absent and the drag's four changes complete and in order.
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, QList<float>({5, 10, 15, 20}));
}

TEST(PlaySliderBar, ABarNarrowerThanItsDistancesTakesClicksSafely)
{
    Bar b(40);
    // 40 - 2 x 24 = -8, a length that must not be divided by or used for a position.
    EXPECT_LT(b.bar->trackLength(), 0);
    b.bar->setValue(60);
    EXPECT_EQ(b.bar->knob()->x(), 17) << "the knob sits at the left distance";
    // The click at 20 falls on the knob, which covers x 17 to 31. Even that one reports no start
    // or stop here.
    for (int x : {0, 20, 39})
        QTest::mouseClick(b.bar, Qt::LeftButton, {}, b.trackPoint(x));
    EXPECT_EQ(b.bar->value(), 60);
    EXPECT_TRUE(b.recorder.events.isEmpty());
    b.bar->setPlayedSectionImage(solid(Qt::red, 20, 10));
    const QImage image = toolkittest::renderAlone(*b.bar);
    EXPECT_NE(QColor(image.pixel(24, 12)), QColor(Qt::red)) << "no played part";
}

TEST(PlaySliderBar, PerformDragedToValueTellsTheDelegateAtOnce)
{
    Bar b;
    b.bar->performDragedToValue(30);
    EXPECT_EQ(b.bar->value(), 30);
    // Reported as a change alone, without the start and stop that frame a drag.
    EXPECT_EQ(b.recorder.events, QStringList({"change 30"}));
}

TEST(PlaySliderBar, ShouldSeekToCanVetoAJump)
{
    struct Stubborn : PlaySliderBar {
        using PlaySliderBar::PlaySliderBar;
        // Refuses every jump. The click at 124 would otherwise give 50, and a veto suppresses the
        // start and stop calls too.
        bool shouldSeekTo(float) override { return false; }
    };
    QWidget window;
    auto* bar = new Stubborn(QRect(0, 0, 248, 25), &window);
    Recorder recorder;
    bar->setDelegate(&recorder);
    window.show();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(124, bar->knob()->geometry().center().y()));
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(recorder.events.isEmpty());
}

TEST(PlaySliderBar, TrackAndPlayedSectionWithFivePointCaps)
{
    Bar b;
    b.bar->setSliderImage(toolkittest::codedPicture(20, 10));
    b.bar->setPlayedSectionImage(solid(Qt::red, 20, 10));
    b.bar->setValue(50);
    const QImage image = toolkittest::renderAlone(*b.bar);
    // The track: rows 7.5 to 17.5 from the top; left cap 19 to 24, right cap 224 to 229.
    const int y = 12;
    // At 50 the knob's centre is at 24 + 100 = 124; 124 - 7.5 = 116.5 is rounded to 117. The probe
    // at 116 below is thus the last column before the knob.
    ASSERT_EQ(b.bar->knob()->geometry(), QRect(117, 5, 15, 15));
    EXPECT_EQ(QColor(image.pixel(19, y)), QColor(Qt::red)) << "the played section's left cap";
    EXPECT_EQ(QColor(image.pixel(60, y)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(116, y)), QColor(Qt::red)) << "played up to 124, under the knob";
    // Blue is 200 in each column of the coded track, so the check does not depend on how the
    // middle was stretched.
    EXPECT_EQ(qBlue(image.pixel(140, y)), 200) << "then the track";
    // Only red is compared, as it encodes the column; the track starts at half a point, which
    // leaves the row open.
    EXPECT_EQ(qRed(image.pixel(228, y)), qRed(toolkittest::coded(19, 0))) << "the right cap";
    EXPECT_EQ(qAlpha(image.pixel(231, y)), 0);
    EXPECT_EQ(qAlpha(image.pixel(124, 3)), 0) << "above the track";
}

// --- Assistive tools ------------------------------------------------------------------------

TEST(ToolkitAccessibility, TheTimeDisplayReadsOutItsTime)
{
    // Comes before the first query, because Qt keeps the interface it has made for an object.
    installToolkitAccessibility();
    TQTimeView view;
    view.setAccessibleName(QStringLiteral("Current Time"));
    view.drawTime(3'723'040, QPointF(4, 10), true, 25);
    QAccessibleInterface* time = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->role(), QAccessible::StaticText);
    EXPECT_EQ(time->text(QAccessible::Name), QStringLiteral("Current Time"));
    // The 40 ms left over make frame 1 at 25 frames a second.
    EXPECT_EQ(time->text(QAccessible::Value), QStringLiteral("01:02:03:01"));
    view.drawTime(30 * 1000 + 990, QPointF(4, 10), true, 30);
    // 990 / 33 = 30, the frame at rate 30. The interface obtained earlier is used again, so it
    // must read the time from the view on each request.
    EXPECT_EQ(time->text(QAccessible::Description), QStringLiteral("00:00:30:30"));
}

TEST(ToolkitAccessibility, ThePlaySliderBarIsASliderThatAssistiveToolsMove)
{
    installToolkitAccessibility();
    Bar b;
    b.bar->setMaxValue(200);
    b.bar->setValue(50);
    b.bar->setToolTip(QStringLiteral("Volume"));
    QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(b.bar);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->role(), QAccessible::Slider);
    EXPECT_EQ(slider->text(QAccessible::Name), QStringLiteral("Volume")) << "named by its tool tip";
    QAccessibleValueInterface* value = slider->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toDouble(), 50);
    EXPECT_EQ(value->maximumValue().toDouble(), 200);
    EXPECT_EQ(value->minimumValue().toDouble(), 0);

    // Goes through the same reporting as a user's change, unlike setValue() above, which leaves no
    // event in the recorder.
    value->setCurrentValue(120);
    EXPECT_EQ(b.bar->value(), 120);
    EXPECT_EQ(b.recorder.events, QStringList({"change 120"})) << "told as a user's change";
    value->setCurrentValue(900);
    EXPECT_EQ(b.bar->value(), 200) << "kept within the range";

    b.bar->setEnabled(false);
    value->setCurrentValue(10);
    EXPECT_EQ(b.bar->value(), 200) << "a disabled slider does not move";
}
