// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/project/CommonTimeline.h"

// Closes the timeline views' reload gate (g_noteFlushTimelineInterface) for its lifetime and
// gives it back as it found it: a change notice then leaves the views as they are. A gesture
// that spans several events keeps one in a std::optional from its start to its end.
class HoldTimelineReload {
public:
    HoldTimelineReload() : _before(g_noteFlushTimelineInterface.exchange(false)) {}
    ~HoldTimelineReload() { g_noteFlushTimelineInterface = _before; }
    HoldTimelineReload(const HoldTimelineReload&) = delete;
    HoldTimelineReload& operator=(const HoldTimelineReload&) = delete;

private:
    const bool _before;
};
