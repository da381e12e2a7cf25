// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QMenu;

// The recently opened projects, newest first, kept under "RecentlyOpenedProjectFilesKey" in
// the preferences and the user defaults, and the Open Recent menu made from them.
namespace RecentProjects {

// The list as stored (entries that are not strings left out).
QStringList paths();
// Puts `path` at the top (once), then cuts the list to RecentlyFileMaxCount() entries.
void addPathToRecently(const QString& path);
// Empties the list.
void clearRecentOpenFileMenu();
// Drops the entries whose file or folder is gone and answers the rest.
QStringList existingPaths();
// Rebuilds `menu` from existingPaths(): one item per project titled with its number (its
// access key, 1 to 9) and its last path component, which calls `openProjectFile` with the full
// path; a separator when there are any; then "Clear Menu", enabled only when the list is not
// empty.
void openRecentSetup(QMenu& menu, const std::function<void(const QString&)>& openProjectFile);

}  // namespace RecentProjects
