// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/PreviewForTimeline.h"

#include "player/MyPlayer.h"
#include "player/PlayerViewController.h"

StreamKind PreviewForTimeline::currentPlayResourceType() const
{
    return _pane.currentPlayResourceType();
}

void PreviewForTimeline::setPlayerResource(const QVariantMap& streams, const PlayWindow& window)
{
    _pane.setPlayerResource(streams, window);
}

void PreviewForTimeline::seek(double seconds, bool autoPlay)
{
    _pane.seek(seconds, autoPlay);
}

void PreviewForTimeline::setPlaying(bool playing)
{
    // play(nullptr) acts as the pane's play button and is used here both to start and to stop, so
    // it is called just when the state has to change; otherwise it would flip a state already
    // reached.
    if (playing != isPlaying())
        _pane.play(nullptr);
}

void PreviewForTimeline::playInStep(double seconds, int64_t momentUs)
{
    _pane.playInStep(seconds, momentUs);
}

double PreviewForTimeline::length() const
{
    return _pane.length();
}

double PreviewForTimeline::progress() const
{
    // Progress and the playing state come from the pane's player, while length and position are
    // asked of the pane itself.
    return _pane.player()->progress();
}

bool PreviewForTimeline::isPlaying() const
{
    return _pane.player()->isPlay();
}

double PreviewForTimeline::pos() const
{
    return _pane.position();
}
