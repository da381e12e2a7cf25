// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/clips/CommonClip.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <cstdint>

#include <memory>

class ClipView;
class TrackView;

// The clip views of the last rebuild, each with the clip it was set up for, so that the next
// rebuild sets up the view of a clip that is still on the same row again instead of making a
// new one: a rebuild follows every edit, and making a thousand views anew stalls the window.
// They are kept row by row: an edit sets up the rows it changed, and only their entries are
// kept anew. A clip that went away (or whose memory another clip took) finds no view.
class KeptClipViews {
public:
    // Keeps `views` as the views of `row`, in place of what was kept for it: views[i] shows
    // clips[i].
    void keep(const TrackView& row, const ClipList& clips, const QList<ClipView*>& views);
    // Forgets the views of the rows other than `rows` (rows that went away).
    void keepRowsOnly(const QList<TrackView*>& rows);
    // The kept view of `clip` while it is still a child of `row`, handed out once; null when
    // there is none.
    ClipView* take(const CommonClip& clip, const TrackView& row);
    // The kept view of `clip` (not handed out), or null.
    ClipView* viewOf(const CommonClip& clip) const;
    // Never hands out `view` (null: nothing).
    void forget(const ClipView* view);

private:
    struct Kept {
        std::weak_ptr<CommonClip> clip;
        QPointer<ClipView> view;
        bool taken = false;
        uint32_t generation = 0;  // of the keep() that kept it
    };
    using Row = QHash<const CommonClip*, Kept>;
    QHash<const TrackView*, Row> _rows;
    uint32_t _generation = 0;
};
