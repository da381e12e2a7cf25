// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVariant>

namespace engine {

// The values a clip setting can hold: bool, 32- and 64-bit integers, finite doubles, text,
// bytes, and lists and text-keyed maps of these, nested at most kMaxSettingDepth deep.
inline constexpr int kMaxSettingDepth = 16;

bool isStorableSetting(const QVariant& value, int depth = 0);

}  // namespace engine
