// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "timeline/TimelinePreview.h"

#include <QObject>
#include <QWidget>

#include <memory>

class MyPlayer;

namespace timelinetest {

// A small stand-in of the main window's preview pane over the real player: a load puts the
// streams into a MyPlayer at once (no merging of requests) and plays or pauses it, and every
// position the player reports is announced with PlayerPosDidChangedNotification as the pane
// announces it (milliseconds rounded to 10, the kind of streams loaded).
class PlayerPane : public QObject, public TimelinePreview {
    Q_OBJECT
public:
    PlayerPane();
    ~PlayerPane() override;

    StreamKind currentPlayResourceType() const override { return _type; }
    void setPlayerResource(const QVariantMap& streams, const PlayWindow& window) override;
    void seek(double seconds, bool autoPlay) override;
    void setPlaying(bool playing) override;
    void playInStep(double seconds, int64_t momentUs) override;
    double length() const override;
    double progress() const override;
    bool isPlaying() const override;
    double pos() const override { return progress(); }

    MyPlayer& player() { return *_player; }

private:
    void announce(double seconds) const;

    QWidget _host;
    std::unique_ptr<MyPlayer> _player;
    StreamKind _type = StreamKind::Resource;
};

}  // namespace timelinetest
