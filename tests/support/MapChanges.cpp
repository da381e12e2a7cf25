// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/MapChanges.h"

namespace testsupport {

// Edits its own by-value copy entry by entry, so the caller's map stays untouched and keys that
// `changes` does not name keep their values.
QVariantMap with(QVariantMap map, const QVariantMap& changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it.value().isValid())
            map.insert(it.key(), it.value());
        else
            map.remove(it.key());
    }
    return map;
}

}  // namespace testsupport
