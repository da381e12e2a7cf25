// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Everything the editor shares by name at run time: the user preferences mirrored to the
// user defaults, the application settings from the bundle's "AppSetting.plist", the log,
// the preview size and the shape of the next new project. InitGlobalData() runs once on the
// main thread before any window opens; ReleaseGlobalData() runs when the program ends. The
// globals here are never destroyed (a program ended by exit() leaves them as they are).
// Other threads only read these after start-up.

#include "platform/MacLog.h"

#include <QString>
#include <QVariantMap>

#include <memory>

namespace platform {
class Bundle;
}

// User preferences (keys in GlobalKeys.h); empty before InitPreferencesData() and after
// ReleasePreferencesData().
extern QVariantMap& g_dicPreferences;
// Application settings; keys ending in "Color" hold a QColor (from a Red/Green/Blue/Alpha
// dictionary) or a QBrush (a pattern of a bundle picture named by a string). Empty when the
// file is missing.
extern QVariantMap& g_dicAppSetting;
// The product's log, in the state folder, rate 2; null before InitMacLog().
extern std::unique_ptr<platform::MacLog>& g_maclog;
// Size of the preview picture in pixels; the main window rewrites it when it lays out.
extern int g_PreviewVideoWidth;
extern int g_PreviewVideoHeight;
// Shape of the project being created: 0 = 16:9, 1 = 4:3.
extern int g_projectType;

// Start-up: reads the preferences and settings, opens the log, makes the media browser's folder and clears the
// force-quit flag. It writes nothing outside the data, state and configuration folders: the output folders are made
// when first used.
void InitGlobalData();
// Saves the preferences, then releases the preferences, the settings and the log.
void ReleaseGlobalData();

// (Re)builds g_dicPreferences from the user defaults, with defaults and read-back rules.
void InitPreferencesData();
// Writes the preferences the user edits back into the user defaults.
void SavePreferencesData();
void ReleasePreferencesData();
// The folder stored in the user defaults under `key` when it still exists; otherwise
// `defaultPath`, which is then stored under the key. An empty key just gives `defaultPath`.
QString ReadPreferencePath(const QString& key, const QString& defaultPath);

void InitAppSetting();
void ReleaseAppSetting();
// The settings file at `path` with its colour entries converted; pattern pictures come from
// `bundle`. Empty when the file is missing or unreadable.
QVariantMap LoadAppSetting(const QString& path, const platform::Bundle& bundle);
// Length limit of the recent-projects list: "RecentlyFileMaxCount", or 10 when it is missing
// or not positive.
int RecentlyFileMaxCount();

void InitMacLog();
void ReleaseMacLog();
// Writes a line to the product's log (standard error before the log exists).
void WriteLog(const QString& text, int logRate = 2);

// "<Movies>/Dravonix Video Editor": projects and the output folders below it.
QString MoviesProductFolder();
// "<data folder>/Dravonix Video Editor": the media list, the media browser lists, favourites,
// downloaded resource packs.
QString ApplicationSupportFolder();
// "library" in the bundle's resources: the library installed with the program, read where it
// is (the support folder holds only what the user adds to it).
QString BuiltInLibraryFolder();
// "<cache folder>/Quillmere/Dravonix Video Editor" (QStandardPaths::CacheLocation): what can
// be made again, such as partial downloads and repaired copies of DVD titles.
QString CacheFolder();
// "<$XDG_STATE_HOME>/Quillmere/Dravonix Video Editor", named as the cache folder: the log.
QString StateFolder();
