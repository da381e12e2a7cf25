// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

class MyPlayer;

// How an editor's preview follows a drag of its position slider: every move seeks the player,
// a playing player pauses for the drag and resumes after it, and the drag counts as over only
// once the player has caught up with where the slider was let go (polled on a timer, so the
// window keeps answering), so the slider does not jump back to a late position meanwhile.
class PlayerSliderDrag : public QObject {
    Q_OBJECT

public:
    explicit PlayerSliderDrag(MyPlayer& player, QObject* parent = nullptr);

    // Seeks to `ms` clamped to the stream; the time in seconds it went to.
    double moveTo(qint64 ms);
    void began();
    // `resumed` is true when the drag had paused a playing player and it plays again.
    bool ended(qint64 ms);
    // Ends the catch-up wait at once (the window closes).
    void cancel();

    bool isDragging() const { return _dragging; }
    // Where the slider shows: the drag's position while dragging, else the player's.
    double position() const;

private:
    double clamped(qint64 ms) const;
    void pollCaughtUp();

    MyPlayer& _player;
    QTimer _caughtUpTimer;
    double _position = 0;
    int _polls = 0;
    bool _dragging = false;
    bool _pausedForDrag = false;
};
