#pragma once

#include <QString>

// Brings the bundle's built-in library ("library" in the bundle's resources) into the support
// folder (ApplicationSupportFolder()), where the resource library loads it. Start-up calls it
// once, before the library starts.
//
// A library folder is copied when it is missing there, and every one when the bundle's
// "NLEResourceVersion" (its "pelvaroRes.plist") is newer than the one recorded in the support
// folder's "pelvaroRes.plist". Files the user added (downloaded packs) stay; the bundle's
// files replace their old copies. Each folder is built beside the old one and then swapped
// in, so a failed copy leaves the old folder as it was; the version is recorded only when
// every folder was swapped in, so a failure is tried again at the next start. The support
// folder's "pelvaroRes.plist" keeps its other entries, and the media list beside the folders
// is not touched. False (with a log line) when the copy failed.
bool CopyNLEPlatformResourceToResFolder();
bool CopyNLEPlatformResourceToResFolder(const QString& bundleLibrary, const QString& supportFolder);
