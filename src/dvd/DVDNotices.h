// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the disc steps' notices carry (their names are in GlobalKeys.h); all are delivered on
// the main thread. TSFolderController's build posts its DFBuildProgress;
// ExportDVDBurnDidFinishNotification carries nothing.

#include "dvd/DFBuildTypes.h"
#include "model/core/GlobalKeys.h"
#include "platform/TypedNotification.h"

#include <QString>

// The written fraction of a burn, 0 to 1.
struct BurnProgress {
    double fraction = 0;
};

// Why a burn failed: the alert's title and its text.
struct BurnFailure {
    QString title;
    QString tip;
};

namespace notice {
inline constexpr platform::TypedNotification<DFBuildProgress> ExportDVDCreateTSFolderProgress{
    ExportDVDCreateTSFolderProgressNotification};
inline constexpr platform::TypedNotification<BurnProgress> ExportDVDBurnProgress{ExportDVDBurnProgressNotification};
inline constexpr platform::TypedNotification<BurnFailure> ExportDVDBurnDidFaild{ExportDVDBurnDidFaildNotification};
}  // namespace notice
