// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/resources/CommonResource.h"

#include <QString>

// Counts which library items an exported timeline uses (transitions, intros and credits,
// titles, effects, picture-in-picture objects) in the usage statistics
// (platform::UsageStatistics). The export runs it once when a conversion starts.
class VETimeLineDataCollect {
public:
    // The shared instance, made on first use (thread-safe).
    static VETimeLineDataCollect& shareTimeLineDataCollect();

    VETimeLineDataCollect(const VETimeLineDataCollect&) = delete;
    VETimeLineDataCollect& operator=(const VETimeLineDataCollect&) = delete;

    // Whether one of `resources` is named exactly `name`.
    static bool isClipName(const QString& name, const CommonResourceList& resources);
    // Counts, for the current project (main thread): the transition of each main-track clip
    // that has one ("transition_used"), each title clip ("intro_used" when named like an
    // intro or credit, else "title_used"), each effect clip ("effect_used") and each clip of
    // a picture-in-picture track named like a picture-in-picture object ("pip_used"), each
    // under the item's name.
    void doTimeLineDataCollect() const;

private:
    VETimeLineDataCollect() = default;
};
