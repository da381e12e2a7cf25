// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariantMap>

// The record of the resource packs the library categories downloaded: "pelvaroRes.plist" of
// the support folder, with whatever else was written there. "NLEResourceVersion" in it is the
// version of the library an older release copied into the support folder; the library is now
// read where it is installed, so it is neither read nor written, only kept (that release,
// started again, copies nothing while it is current). The packs' flags ("IsEffectDownloaded",
// "IsTransitionDownloaded", "IsPIPResourceDownloaded") are booleans, absent meaning not
// downloaded. Main thread only.
extern QVariantMap g_DownloadResInfo;

// Reads the record (start-up); an unreadable file counts as empty.
void InitDownloadResInfo();
// Whether the flag `key` is set.
bool IsDownloadResFlagSet(const QString& key);
// Sets the flag in memory and writes the file atomically, keeping every other entry of it;
// false, with a log line, when the file could not be written (the flag stays set for this run).
bool SetDownloadResFlag(const QString& key);
