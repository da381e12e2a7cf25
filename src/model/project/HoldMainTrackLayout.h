// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/project/CommonTimeline.h"

// Holds the main-track layout back for its lifetime, while an edit changes several clips one
// by one; the edit lays the track out once when it is done.
class HoldMainTrackLayout {
public:
    explicit HoldMainTrackLayout(CommonTimeline& timeline)
        : _timeline(timeline), _before(timeline.disabledSortVideoTracks())
    {
        timeline.setDisabledSortVideoTracks(true);
    }
    ~HoldMainTrackLayout() { _timeline.setDisabledSortVideoTracks(_before); }
    HoldMainTrackLayout(const HoldMainTrackLayout&) = delete;
    HoldMainTrackLayout& operator=(const HoldMainTrackLayout&) = delete;

private:
    CommonTimeline& _timeline;
    const bool _before;
};
