// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/core/PlayWindow.h"
#include "model/core/StreamKind.h"

#include <QVariantMap>

#include <cstdint>

// What the timeline needs of the preview pane: which kind of streams it shows, loading the
// timeline's streams at a time, seeking inside them, and its player's state. The main window
// hands the timeline controller its pane through this interface.
class TimelinePreview {
public:
    virtual ~TimelinePreview() = default;

    // What the streams loaded are: a library resource (or nothing), the timeline or a clip.
    virtual StreamKind currentPlayResourceType() const = 0;
    // Asks for a load of `streams` (a stream dictionary) to play as `window` says. The pane
    // may merge requests that come in quick succession; after the load it announces the
    // position with PlayerPosDidChangedNotification.
    virtual void setPlayerResource(const QVariantMap& streams, const PlayWindow& window) = 0;
    // Moves inside the loaded streams to `seconds` (not before 0), playing when `autoPlay`.
    virtual void seek(double seconds, bool autoPlay) = 0;
    // Plays or pauses what is loaded, from where it stands.
    virtual void setPlaying(bool playing) = 0;
    // Plays what is loaded from `seconds`, that time due at `momentUs` on the monotonic clock (a
    // recording's capture clock) and the rest in step with that clock: begun later, the
    // pictures start where that clock has got to.
    virtual void playInStep(double seconds, int64_t momentUs) = 0;
    // The loaded streams' length in seconds.
    virtual double length() const = 0;
    // The player's position in seconds, and whether it plays.
    virtual double progress() const = 0;
    virtual bool isPlaying() const = 0;
    // The position shown in seconds: while the user drags the pane's slider, the slider's;
    // otherwise the player's.
    virtual double pos() const = 0;
};
