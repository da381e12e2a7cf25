// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/PlayerSliderDrag.h"

#include "player/MyPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// Turns slider events into player calls, expected in the order began(), any number of moveTo(),
// then ended(). From began() until the wait after ended() is over, position() answers with the
// stored drag position, which hides the lag of the player's seeks. The wait is a single-shot timer
// that pollCaughtUp() starts again until the player is near enough or the polls run out.
constexpr int kFirstPollDelayMs = 100;
constexpr int kPollMs = 25;
constexpr int kMaxPolls = 41;
constexpr double kCaughtUpSeconds = 0.25;
}  // namespace

PlayerSliderDrag::PlayerSliderDrag(MyPlayer& player, QObject* parent) : QObject(parent), _player(player)
{
    _caughtUpTimer.setSingleShot(true);
    connect(&_caughtUpTimer, &QTimer::timeout, this, &PlayerSliderDrag::pollCaughtUp);
}

double PlayerSliderDrag::moveTo(qint64 ms)
{
    _player.setFakeStop(false);
    _position = clamped(ms);
    _player.seek(_position);
    return _position;
}

void PlayerSliderDrag::began()
{
    _dragging = true;
    if (_player.isPlay()) {
        _player.pause();
        _pausedForDrag = true;
    }
}

bool PlayerSliderDrag::ended(qint64 ms)
{
    _position = clamped(ms);
    // Reading and clearing the flag in one step keeps a later drag of a paused player from
    // resuming it.
    const bool resume = std::exchange(_pausedForDrag, false);
    if (resume)
        _player.resume();
    _polls = 0;
    _caughtUpTimer.start(kFirstPollDelayMs);
    return resume;
}

void PlayerSliderDrag::cancel()
{
    _caughtUpTimer.stop();
    _dragging = false;
}

double PlayerSliderDrag::position() const
{
    return _dragging ? _position : _player.progress();
}

double PlayerSliderDrag::clamped(qint64 ms) const
{
    return std::clamp(ms / 1000.0, 0.0, std::max(0.0, _player.length()));
}

void PlayerSliderDrag::pollCaughtUp()
{
    // The counter rises only while the gap is too large; the wait lasts at most about 100 + 41 ×
    // 25 = 1125 ms.
    if (std::abs(_player.progress() - _position) > kCaughtUpSeconds && _polls++ < kMaxPolls) {
        _caughtUpTimer.start(kPollMs);
        return;
    }
    _dragging = false;
}
