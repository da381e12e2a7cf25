// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>

// The timeline's zoom and the conversions between model time (milliseconds) and horizontal
// pixels. The zoom runs from 0 (finest) to 780 (coarsest) in six bands; each band fixes a
// time unit, and inside a band the unit's width in pixels shrinks as the zoom grows, so that
// the milliseconds per pixel run on from one band into the next:
//
//   band  zoom          ms per unit   pixels per unit
//   1     0 .. 120      200           150 - zoom
//   2     .. 240        1000          270 - zoom
//   3     .. 360        5000          390 - zoom
//   4     .. 510        30000         540 - zoom
//   5     .. 630        150000        660 - zoom
//   6     .. 780        900000        810 - zoom
//
// A zoom on a band's upper bound belongs to that band. Only the time ruler changes the zoom.
class TimelineRuler {
public:
    static constexpr double kMinZoom = 0.0;
    static constexpr double kMaxZoom = 780.0;
    static constexpr double kStartZoom = 380.0;

    // The shared instance, made on first use with the zoom at 380.
    static TimelineRuler& timelineRuler();

    TimelineRuler() = default;

    double zoom() const { return _zoom.load(); }
    // Kept inside 0..780 (the bands that exist); a value that is not a number is ignored.
    // Tells no one.
    void setZoom(double zoom);

    // Milliseconds per ruler unit of the current band.
    int64_t timeUnit() const;
    // Pixels per ruler unit of the current band.
    double rulerUnit() const;

    // `pixels` as milliseconds, rounded to the nearest, halves away from zero.
    int64_t pixelToTime(int32_t pixels) const;
    // `time` as pixels, rounded to the nearest, halves to even (clamped to the int32 range).
    int32_t timeToPixel(int64_t time) const;
    // The zoom at which `time` fills `pixels`: the first band (1 to 6) whose pixels per unit
    // come out within its range gives its top value minus them; -1 when the time is not
    // positive or no band fits.
    static double findZoomWithTime(int64_t time, int32_t pixels);

private:
    std::atomic<double> _zoom{kStartZoom};
};
