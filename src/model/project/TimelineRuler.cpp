// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/project/TimelineRuler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Converts between time and pixels through a table of zoom bands, each a straight line from zoom
// to unit width. Every conversion finds the band of the current zoom first. Neighbouring bands
// meet at the same scale: at zoom 120, 200 ms over 30 pixels equals 1000 ms over 150.
struct Band {
    double upperZoom;  // the last zoom in the band
    int64_t timeUnit;  // milliseconds per ruler unit
    double top;        // pixels per unit are top - zoom
    double widest;     // pixels per unit at the band's start
};

constexpr double kNarrowest = 30.0;  // pixels per unit at every band's end

constexpr std::array<Band, 6> kBands{{
    {120, 200, 150, 150},
    {240, 1000, 270, 150},
    {360, 5000, 390, 150},
    {510, 30000, 540, 180},
    {630, 150000, 660, 150},
    {780, 900000, 810, 180},
}};

const Band& bandOf(double zoom)
{
    const auto it =
        std::find_if(kBands.begin(), kBands.end(), [zoom](const Band& band) { return zoom <= band.upperZoom; });
    return it == kBands.end() ? kBands.back() : *it;
}

}  // namespace

TimelineRuler& TimelineRuler::timelineRuler()
{
    static TimelineRuler instance;
    return instance;
}

void TimelineRuler::setZoom(double zoom)
{
    // std::clamp would hand a NaN through unchanged, and every later conversion would use it.
    if (!std::isnan(zoom))
        _zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
}

int64_t TimelineRuler::timeUnit() const
{
    return bandOf(zoom()).timeUnit;
}

double TimelineRuler::rulerUnit() const
{
    // One read, so the band and the subtraction use the same zoom.
    const double current = zoom();
    return bandOf(current).top - current;
}

int64_t TimelineRuler::pixelToTime(int32_t pixels) const
{
    // At zoom 380 a unit is 30000 ms and 160 pixels, so 16 pixels give 480000 / 160 = 3000 ms.
    const double product = static_cast<double>(timeUnit() * static_cast<int64_t>(pixels));
    return std::llround(product / rulerUnit());
}

int32_t TimelineRuler::timeToPixel(int64_t time) const
{
    const double pixels = std::nearbyint(static_cast<double>(time) * rulerUnit() / static_cast<double>(timeUnit()));
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    // Clamping comes first because casting an out-of-range double to int32_t is undefined.
    return static_cast<int32_t>(std::clamp(pixels, lowest, highest));
}

double TimelineRuler::findZoomWithTime(int64_t time, int32_t pixels)
{
    if (time <= 0)
        return -1.0;
    for (const Band& band : kBands) {
        const double perUnit = pixels / (static_cast<double>(time) / static_cast<double>(band.timeUnit));
        // For 60000 ms in 300 pixels, bands 1 to 3 give 1, 5 and 25, all too narrow; band 4 gives
        // 150, so the zoom is 540 - 150 = 390.
        if (perUnit >= kNarrowest && perUnit <= band.widest)
            return band.top - perUnit;
    }
    return -1.0;
}
