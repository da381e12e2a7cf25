// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/program/SettingValue.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Walks a value recursively and accepts it only if its exact type is listed and everything inside
// it passes too, so an unsigned integer or an invalid variant is refused, while an empty list
// passes.
bool isStorableSetting(const QVariant& value, int depth)
{
    // The outermost value is at depth 0, so a number inside 15 nested lists passes and one inside
    // 16 does not.
    if (depth >= kMaxSettingDepth)
        return false;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::QString:
    case QMetaType::QByteArray: return true;
    case QMetaType::Double: return std::isfinite(value.toDouble());
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        return std::all_of(list.begin(), list.end(),
                           [depth](const QVariant& item) { return isStorableSetting(item, depth + 1); });
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        return std::all_of(map.begin(), map.end(),
                           [depth](const QVariant& item) { return isStorableSetting(item, depth + 1); });
    }
    default: return false;
    }
}

}  // namespace engine
