// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class CommonTimeline;

// A check of the whole project model against itself and the engine, for tests (run it after
// every edit) and for diagnosing a damaged project: every track's clips in position order,
// of the types the track holds and of some length; the engine holding exactly the model's clips at the model's
// positions; the main track laid end to end from 0 with each linked sound beside its clip
// (same position, same source range) and each transition at the end of its clip, no longer
// than its neighbours allow; the picture-in-picture list in level order within the limit; and
// no engine track that the model does not show (its clips would be saved unseen).
class ModelConsistency {
public:
    enum PIPListRule {
        // Also ask for the tidy list that autoAdjustPIPTracks() leaves: every track but the
        // last holds clips, and the last is empty unless there are ten.
        TidyPIPList,
        // Leave that out (a track's own add or remove does not tidy the list).
        AnyPIPList,
    };

    // One line per problem found; empty when the model is consistent.
    static QStringList problems(const CommonTimeline& timeline, PIPListRule rule = TidyPIPList);
};
