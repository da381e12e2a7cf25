#pragma once

#include <QString>
#include <QVariantMap>

// The record of the resource packs the library categories downloaded: "pelvaroRes.plist" of
// the support folder, with whatever else was written there (an older release kept its copy
// of the library's version in it). The packs' flags ("IsEffectDownloaded",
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
