// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/project/TrackType.h"

#include <QRect>
#include <QtGlobal>

#include <memory>
#include <optional>

class ClipView;
class CommonClip;
class TimelineView;

// The timeline controller's rules between model time (milliseconds) and the track area's
// pixels, at the zoom of the shared TimelineRuler. Pixels are whole and times of a pixel fall
// on the 40 ms frame grid, except at the clip views' own edges, which give the model's exact
// edge times so that a move or trim that ends on an edge lands on it.
class TimelineGeometry {
public:
    // One frame of the model, in milliseconds.
    static constexpr qint64 kFrameTime = 40;

    // The main-track clip under a pixel and its index on the track.
    struct VideoClipAt {
        std::shared_ptr<CommonClip> clip;
        int clipIndex = 0;
    };

    explicit TimelineGeometry(const TimelineView& trackArea) : _trackArea(trackArea) {}

    // Height of a row and of the clip views on it: 69 for the main video track, 58 for a
    // picture-in-picture track, 26 for every other track.
    static int trackOrClipHeightByTrackType(TrackType trackType);
    // The model clip a clip view stands for (by its track type, picture-in-picture track index
    // and clip index), or nullptr when the model has no such clip.
    static std::shared_ptr<CommonClip> clipOfView(const ClipView& view);

    int timeToPixel(qint64 time) const;
    // The frame boundary at or before the time of pixel `x` (toward zero for negative times).
    qint64 pixelToModeTime(int x) const;
    // The time of track pixel `x`: a clip view's left edge, right edge or transition start
    // gives that edge's model time; any other pixel (or an edge whose time would be negative)
    // gives pixelToModeTime(x).
    qint64 findTimeByPositionPixel(int x) const;
    // The time of track pixel `x` on `view` (any clip when null): its edges give its model
    // edges, a pixel inside gives its position plus whole frames.
    qint64 timeOfClipView(const ClipView* view, int x) const;
    // Where the main track ends (0 without clips) and where the whole timeline ends.
    int videoTrackLengthPixel() const;
    int timelineLengthToPixel() const;
    // The pixel steps of a move (never below 1) and of a trim (0 when a frame is narrower than
    // a pixel).
    int minMovingOffsetDistance() const;
    int minTrimmingOffsetDistance() const;
    // The first main-track clip whose span (both ends included) holds the time of pixel `x`,
    // else the last one; nothing without main-track clips.
    std::optional<VideoClipAt> curVideoClipIndexByPosition(int x) const;
    // A clip view's frame on its row: each end converted on its own, the row's height.
    QRect clipViewFrameByClip(const CommonClip& clip, TrackType trackType) const;

private:
    // The model time of an edge of `view` at pixel `x`, if `x` is one of its edges.
    std::optional<qint64> edgeTimeOfView(const ClipView& view, int x) const;

    const TimelineView& _trackArea;
};
