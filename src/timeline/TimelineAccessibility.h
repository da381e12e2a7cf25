// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/project/TrackType.h"

#include <QString>

class ClipView;
class QAbstractScrollArea;

// Makes the timeline's self-drawn views readable by assistive tools such as screen readers:
// each row is a list named after its track, of its clips in time order, whose selection tools
// may read and change (AccessibleTrack), each clip an item named after the clip with its
// kind, start and length (and its transition) as description, which a press selects alone
// and whose menu can be opened; a selected transition is an item of its own; the ruler is the
// playhead's slider; the areas are named panes, the playhead line an indicator and the row
// separators separators. Installing twice is harmless. Call before
// the views are first asked for (the main window installs it when it is made).
void installTimelineAccessibility();

// Names the track area's scroll bars for screen readers: "Timeline" across, "Tracks" down.
void nameScrollBarsForAssistiveTools(QAbstractScrollArea& trackArea);

// The name read out for a row of `trackType` ("Video Track", "PiP Track 2"...); `trackIndex`
// counts the picture-in-picture rows from 0.
QString trackAccessibleName(TrackRef track);
// "Video, starts at 00:00:03:00, 00:00:02:00 long" and the transition at the clip's end, for
// the clip of `view`; empty when its clip is gone.
QString clipAccessibleDescription(const ClipView& view);
