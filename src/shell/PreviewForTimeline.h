// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "timeline/TimelinePreview.h"

class PlayerViewController;

// The main window's preview pane as the timeline sees it: the timeline controller loads,
// seeks and asks the pane through this, never through the player folder's classes.
class PreviewForTimeline : public TimelinePreview {
public:
    explicit PreviewForTimeline(PlayerViewController& pane) : _pane(pane) {}

    StreamKind currentPlayResourceType() const override;
    void setPlayerResource(const QVariantMap& streams, const PlayWindow& window) override;
    void seek(double seconds, bool autoPlay) override;
    // As the pane's play button does, when the player is not in that state already.
    void setPlaying(bool playing) override;
    void playInStep(double seconds, int64_t momentUs) override;
    double length() const override;
    double progress() const override;
    bool isPlaying() const override;
    double pos() const override;

private:
    PlayerViewController& _pane;
};
