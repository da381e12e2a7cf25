// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayerPane.h"

#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "platform/NotificationCenter.h"
#include "player/MyPlayer.h"

#include <algorithm>
#include <cmath>

namespace timelinetest {

// Drives a real MyPlayer inside a small host widget and announces where it stands. Loads and play
// or pause requests all end in seek(), which settles the player's state and then announces.
// Progress reported by the player itself goes straight to announce().
PlayerPane::PlayerPane() : _player(std::make_unique<MyPlayer>())
{
    _host.resize(160, 90);
    _player->createOriginPlayer(QRect(0, 0, 160, 90), &_host);
    connect(_player.get(), &MyPlayer::progressChanged, this, [this](double seconds) { announce(seconds); });
}

PlayerPane::~PlayerPane()
{
    // The player is released while the host widget it was created in still exists; members are
    // destroyed later, the player before the host.
    _player->releasePlayer();
}

void PlayerPane::setPlayerResource(const QVariantMap& streams, const PlayWindow& window)
{
    // The kind is stored first because the seek below announces it.
    _type = streamKindIn(streams, kStreamTypeKey);
    _player->pause();
    _player->setResource(streams);
    // The original length is that of the new streams, so it can be asked for only after
    // setResource().
    _player->setPlayTime(window.begin, window.length >= 0 ? window.length : _player->getOriginLength());
    seek(std::clamp(window.seek, 0.0, _player->length()), window.autoPlay);
}

void PlayerPane::seek(double seconds, bool autoPlay)
{
    _player->seek(std::max(0.0, seconds));
    // Resuming applies to a paused player and play() to a stopped one; a player already running is
    // left alone.
    if (!autoPlay)
        _player->pause();
    else if (_player->isPause())
        _player->resume();
    else if (_player->isStop())
        _player->play();
    announce(_player->progress());
}

void PlayerPane::setPlaying(bool playing)
{
    // Seeking to the current position reuses the choice between play and pause, and so also
    // announces the position.
    seek(_player->progress(), playing);
}

void PlayerPane::playInStep(double seconds, int64_t momentUs)
{
    _player->playInStep(seconds, momentUs);
}

double PlayerPane::length() const
{
    return _player->length();
}

double PlayerPane::progress() const
{
    return _player->progress();
}

bool PlayerPane::isPlaying() const
{
    return _player->isPlay();
}

void PlayerPane::announce(double seconds) const
{
    notice::PlayerPosDidChanged.post(
        {}, {10 * static_cast<qint64>(std::trunc(seconds * 100 + 0.5)), static_cast<qint64>(_player->length()), _type});
}

}  // namespace timelinetest
