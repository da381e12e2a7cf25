// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/resources/CommonResource.h"

#include <cstdint>

class TimelineGeometry;

// Transitions put on clips of the main video track: whether a clip can take one, how wide one
// may be, and the model change that puts one on a clip. A transition is at most half of its
// clip and half of the next main-track clip, in whole frames; a new one is at most 4 s long.
class TimelineTransitions {
public:
    static constexpr int64_t kNewTransitionMaxDuration = 4000;

    explicit TimelineTransitions(const TimelineGeometry& geometry) : _geometry(geometry) {}

    // Whether the main video track holds a clip.
    static bool canAddTransitionResource();
    // Whether main-track clip `clipIndex` and its next clip are both longer than two frames'
    // worth of halves (each half longer than 40 ms).
    static bool canAddTransitionResourceToClipIndex(int clipIndex);
    // The widest transition main-track clip `clipIndex` can take, in pixels: -1 when the main
    // track is empty, 0 for an index off the track.
    int maxTransitionWidthPixelOfIndexVideoClip(int clipIndex) const;
    // Puts the first of `resources` on main-track clip `clipIndex` (a replaced transition keeps
    // its length, a new one gets newTransitionDuration), gives the transition the model's focus
    // and announces one project change. Nothing for an empty list or an index off the track.
    static void addTransitionResourcesEx(const CommonResourceList& resources, int clipIndex);
    // The length of a new transition on main-track clip `clipIndex`: at most 4 s, half of the
    // clip and half of the next one, in whole frames.
    static int64_t newTransitionDuration(int clipIndex);
    // Puts `transition` (with `random`, one of `transitions` picked anew for each clip) on every
    // clip of the main video track: a clip that has a transition keeps its length, a new one is
    // half the clip (at most 4 s) and at most half the next clip.
    static void addTransitionToAllClips(const CommonResourceList& transitions,
                                        const std::shared_ptr<CommonResource>& transition, bool random);

private:
    const TimelineGeometry& _geometry;
};
