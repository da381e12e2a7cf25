// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What MediaConverterControl's notices carry (their names are in GlobalKeys.h); it posts them
// on the main thread, progress coalesced by name.

#include "model/core/GlobalKeys.h"
#include "platform/TypedNotification.h"

#include <QString>

#include <cstdint>

// How far a conversion tagged `tag` is: its percent and the elapsed and remaining times as
// "hh:mm:ss".
struct ConversionProgress {
    int percent = 0;
    int32_t tag = 0;
    QString usedTime;
    QString remainingTime;
};

// A conversion tagged `tag` ended or failed; a failure says whether the disk was full.
struct ConversionEnd {
    int32_t tag = 0;
    bool diskFull = false;
};

namespace notice {
inline constexpr platform::TypedNotification<ConversionProgress> ConvertProgress{ConvertProgressNotification};
inline constexpr platform::TypedNotification<ConversionEnd> ConvertDidEnd{ConvertDidEndNotification};
inline constexpr platform::TypedNotification<ConversionEnd> ConvertDidFailed{ConvertDidFailedNotification};
}  // namespace notice
