// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakePreview.h"

#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "model/project/CommonTimeline.h"
#include "platform/NotificationCenter.h"

#include <algorithm>
#include <cmath>

namespace timelinetest {

// Loads and seeks overwrite the position and playing state at once, then post a notice built from
// those fields.
void FakePreview::setPlayerResource(const QVariantMap& streams, const PlayWindow& window)
{
    loads.append({streamKindIn(streams, kStreamTypeKey), window.begin, window.length, window.seek, window.autoPlay});
    type = loads.last().type;
    // A negative length stands for the whole common timeline, whose milliseconds become seconds
    // here.
    streamLength =
        window.length >= 0 ? window.length : CommonTimeline::defaultCommonTimeline().timelineLength() / 1000.0;
    position = std::clamp(window.seek, 0.0, streamLength);
    playing = window.autoPlay;
    announce();
}

void FakePreview::seek(double seconds, bool autoPlay)
{
    seeks.append(seconds);
    position = std::max(0.0, seconds);
    // Seeking without autoPlay leaves a playing preview playing.
    playing = playing || autoPlay;
    announce();
}

void FakePreview::announce() const
{
    // Adding half a step before truncating rounds to 10 ms: 1.234 s gives 123.9, then 123, then
    // 1230 ms.
    const qint64 milliseconds = 10 * static_cast<qint64>(std::trunc(position * 100 + 0.5));
    notice::PlayerPosDidChanged.post({}, {milliseconds, static_cast<qint64>(streamLength), type});
}

}  // namespace timelinetest
