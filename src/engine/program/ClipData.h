// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComPtr.h"
#include "engine/interfaces/INLEResource.h"

#include <QVariantMap>

namespace engine {

// Everything a clip is, apart from where it lies on a track. Processors and later settings
// keep their values in `settings` (text keys to values of the kinds SettingValue accepts),
// so that they are saved, loaded and cloned without further work.
struct ClipData {
    int32_t kind = 0;  // NLEClipKind
    ComPtr<INLEResource> resource;
    int64_t sourceStart = 0;
    int64_t sourceEnd = 0;
    int64_t originalDuration = 0;
    double speed = 1.0;
    int32_t thumbnailWidth = 64;
    int32_t thumbnailHeight = 48;
    QVariantMap settings;
};

}  // namespace engine
