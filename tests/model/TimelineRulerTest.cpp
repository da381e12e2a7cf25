// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/project/TimelineRuler.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace {

// Checks how a ruler turns a zoom value into a time scale, using one table for each question. The
// first lists the time step and its pixel width around each band border, the second converts
// pixels to time and time to pixels at a given zoom, and the third asks for the zoom at which a
// time fills a pixel width. Each parameterised test sets up its own ruler or calls a static
// function, so no zoom carries over from one case to the next.
struct BandCase {
    double zoom;
    int64_t timeUnit;
    double rulerUnit;

    friend void PrintTo(const BandCase& c, std::ostream* out)
    {
        *out << "zoom " << c.zoom << ": " << c.timeUnit << " ms per " << c.rulerUnit << " px";
    }
};

std::string bandName(const ::testing::TestParamInfo<BandCase>& info)
{
    // GoogleTest takes only letters, digits and underscores in a case name, so zooms such as 120.5
    // and -20 cannot be used as they are.
    return "Zoom" + testsupport::nameOfNumber(info.param.zoom);
}

class Bands : public ::testing::TestWithParam<BandCase> {};

}  // namespace

TEST_P(Bands, GiveUnitsByZoom)
{
    TimelineRuler ruler;
    ruler.setZoom(GetParam().zoom);
    EXPECT_EQ(ruler.timeUnit(), GetParam().timeUnit);
    EXPECT_DOUBLE_EQ(ruler.rulerUnit(), GetParam().rulerUnit);
}

// Within a band the width shrinks by one pixel per zoom step, and a border zoom still belongs to
// the lower band: 120 gives 200 ms per 30 px, 120.5 gives 1000 ms per 149.5 px. The scale does not
// jump there, since 200 / 30 equals 1000 / 150.
INSTANTIATE_TEST_SUITE_P(Borders, Bands,
                         ::testing::Values(BandCase{0, 200, 150}, BandCase{120, 200, 30}, BandCase{120.5, 1000, 149.5},
                                           BandCase{240, 1000, 30}, BandCase{241, 5000, 149}, BandCase{360, 5000, 30},
                                           BandCase{361, 30000, 179}, BandCase{380, 30000, 160},
                                           BandCase{510, 30000, 30}, BandCase{511, 150000, 149},
                                           BandCase{630, 150000, 30}, BandCase{631, 900000, 179},
                                           BandCase{780, 900000, 30},
                                           // The zoom stays within the bands that exist.
                                           BandCase{-20, 200, 150}, BandCase{900, 900000, 30}),
                         bandName);

TEST(TimelineRuler, StartsAtZoom380AndIsShared)
{
    EXPECT_EQ(&TimelineRuler::timelineRuler(), &TimelineRuler::timelineRuler());
    EXPECT_DOUBLE_EQ(TimelineRuler().zoom(), 380.0);
}

TEST(TimelineRuler, ANonNumberZoomIsIgnored)
{
    TimelineRuler ruler;
    ruler.setZoom(100);
    // NaN compares false with both limits, so limiting the range alone would not stop it; the
    // earlier 100 has to survive.
    ruler.setZoom(std::nan(""));
    EXPECT_DOUBLE_EQ(ruler.zoom(), 100);
}

namespace {

// The two directions are separate examples at one zoom: `timeIn` need not be `time`, because
// rounding keeps a round trip from being exact.
struct ConversionCase {
    double zoom;
    int32_t pixels;
    int64_t time;  // pixelToTime(pixels)
    int64_t timeIn;
    int32_t pixelsOut;  // timeToPixel(timeIn)

    friend void PrintTo(const ConversionCase& c, std::ostream* out)
    {
        *out << "zoom " << c.zoom << ": " << c.pixels << " px is " << c.time << " ms, " << c.timeIn << " ms is "
             << c.pixelsOut << " px";
    }
};

std::string conversionName(const ::testing::TestParamInfo<ConversionCase>& info)
{
    // Several cases share a zoom, so the pixel count is needed to keep the names unique.
    return "Zoom" + testsupport::nameOfNumber(info.param.zoom) + "Pixels"
           + testsupport::nameOfNumber(info.param.pixels);
}

class Conversions : public ::testing::TestWithParam<ConversionCase> {};

}  // namespace

TEST_P(Conversions, RoundToWholeUnits)
{
    const ConversionCase& c = GetParam();
    TimelineRuler ruler;
    ruler.setZoom(c.zoom);
    EXPECT_EQ(ruler.pixelToTime(c.pixels), c.time);
    EXPECT_EQ(ruler.timeToPixel(c.timeIn), c.pixelsOut);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, Conversions,
    ::testing::Values(ConversionCase{380, 160, 30000, 30000, 160},
                      // One pixel is 1.33 ms at zoom 0.
                      ConversionCase{0, 1, 1, 40, 30},
                      // 200 ms per 80 px: a pixel is 2.5 ms, rounded away from zero.
                      ConversionCase{70, 1, 3, 10, 4}, ConversionCase{70, -1, -3, -10, -4},
                      // 1000 ms per 50 px: 10, 30 and 50 ms are 0.5, 1.5 and 2.5 px, rounded to even.
                      ConversionCase{220, 1, 20, 10, 0}, ConversionCase{220, 3, 60, 30, 2},
                      ConversionCase{220, 5, 100, 50, 2},
                      // Far beyond the timeline: the widest pixel count there is.
                      ConversionCase{780, 1, 30000, std::numeric_limits<int64_t>::max() / 2, 2147483647}),
    conversionName);

namespace {

struct FindZoomCase {
    int64_t time;
    int32_t pixels;
    double zoom;

    friend void PrintTo(const FindZoomCase& c, std::ostream* out)
    {
        *out << c.time << " ms in " << c.pixels << " px: zoom " << c.zoom;
    }
};

std::string findZoomName(const ::testing::TestParamInfo<FindZoomCase>& info)
{
    return testsupport::nameOfNumber(double(info.param.time)) + "MsIn" + testsupport::nameOfNumber(info.param.pixels)
           + "Px";
}

class FindZoom : public ::testing::TestWithParam<FindZoomCase> {};

}  // namespace

TEST_P(FindZoom, PicksTheFirstBandThatFits)
{
    EXPECT_DOUBLE_EQ(TimelineRuler::findZoomWithTime(GetParam().time, GetParam().pixels), GetParam().zoom);
}

// A band fits if its time unit * pixels / time lies within its widths. For 30000 ms in 160 px,
// band 3 gives 5000 * 160 / 30000 = 26.7 px, under its 30, so band 4 answers with 160 px, zoom
// 380. The result -1 stands for no fit, as for a time of zero or less.
INSTANTIATE_TEST_SUITE_P(
    Examples, FindZoom,
    ::testing::Values(FindZoomCase{0, 100, -1.0}, FindZoomCase{-500, 100, -1.0},
                      // Band 1 gives p = 30 and wins over band 2 (which would give 120 too).
                      FindZoomCase{1000, 150, 120.0}, FindZoomCase{200, 150, 0.0}, FindZoomCase{30000, 160, 380.0},
                      // 30 px per 5 s (band 3) comes before 180 px per 30 s (band 4): the same zoom.
                      FindZoomCase{30000, 180, 360.0},
                      // More than 30 000 ms per pixel, or less than 200 ms per 150 px: no band.
                      FindZoomCase{30'000'001, 1, -1.0}, FindZoomCase{100, 150, -1.0}, FindZoomCase{1000, 0, -1.0}),
    findZoomName);
