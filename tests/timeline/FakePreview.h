// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "timeline/TimelinePreview.h"

#include <QList>

namespace timelinetest {

// A preview pane that plays nothing: it records the loads and seeks it is asked for, takes the
// asked position and kind of streams at once and, like the real pane at the end of a load or a
// seek, announces the position with PlayerPosDidChangedNotification.
class FakePreview : public TimelinePreview {
public:
    struct Load {
        StreamKind type = StreamKind::Resource;
        double begin = 0;
        double length = 0;
        double seek = 0;
        bool autoPlay = false;
    };

    StreamKind currentPlayResourceType() const override { return type; }
    void setPlayerResource(const QVariantMap& streams, const PlayWindow& window) override;
    void seek(double seconds, bool autoPlay) override;
    void setPlaying(bool play) override { playing = play; }
    void playInStep(double seconds, int64_t momentUs) override
    {
        playing = true;
        position = seconds;
        stepMomentUs = momentUs;
    }
    double length() const override { return streamLength; }
    double progress() const override { return position; }
    bool isPlaying() const override { return playing; }
    double pos() const override { return position; }

    // Posts the position notice as the pane does: the position in milliseconds rounded to
    // 10 ms, the length in whole seconds and the kind of streams loaded.
    void announce() const;

    QList<Load> loads;
    QList<double> seeks;
    StreamKind type = StreamKind::Resource;
    double streamLength = 0;
    double position = 0;
    bool playing = false;
    // The clock the last playInStep played by.
    int64_t stepMomentUs = 0;
};

}  // namespace timelinetest
