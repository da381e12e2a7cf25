// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/core/StoredKind.h"

#include <QString>
#include <QVariantMap>

// What a stream dictionary for a preview player holds (its kStreamTypeKey) and what a player
// plays (the kind of its position notices, PlayerPosition).
enum class StreamKind : int {
    Resource = 0,  // a library resource, or nothing loaded
    Timeline = 1,  // the whole timeline
    Clip = 2,      // one clip
};
constexpr StreamKind lastKind(StreamKind /*kind*/)
{
    return StreamKind::Clip;
}

// The kind stored in a dictionary's `key`: Resource when absent or not a known kind.
inline StreamKind streamKindIn(const QVariantMap& streams, const QString& key)
{
    return fromStored<StreamKind>(streams.value(key, 0).toInt()).value_or(StreamKind::Resource);
}
