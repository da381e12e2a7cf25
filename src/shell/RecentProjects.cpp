// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/RecentProjects.h"

#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "platform/Bundle.h"
#include "platform/UserDefaults.h"

#include <QFileInfo>
#include <QMenu>

namespace RecentProjects {

namespace {

void store(const QStringList& list)
{
    // The preferences in memory change first, so paths() gives the new list even when writing the
    // user defaults fails; that failure is only logged.
    g_dicPreferences.insert(RecentlyOpenedProjectFilesKey, list);
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(list, RecentlyOpenedProjectFilesKey);
    if (!defaults.synchronize())
        WriteLog(QStringLiteral("the recent projects could not be saved to %1").arg(defaults.filePath()));
}

// The menu entry of the `index`th project: its number as its access key (1 to 9), then its name,
// whose own '&' is shown as it is.
QString entryTitle(qsizetype index, QString name)
{
    // Doubled before the access key's own '&' goes in, which must stay single: index 0 with "A&B"
    // gives "&1 A&&B".
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The name is filled in last, so a "%1" inside it is not taken for a placeholder. From index 9
    // on there is no number.
    return index < 9 ? QStringLiteral("&%1 %2").arg(index + 1).arg(name) : name;
}

}  // namespace

QStringList paths()
{
    QStringList list;
    for (const QVariant& entry : g_dicPreferences.value(RecentlyOpenedProjectFilesKey).toList())
        if (entry.typeId() == QMetaType::QString)
            list.append(entry.toString());
    return list;
}

void addPathToRecently(const QString& path)
{
    if (path.isEmpty())
        return;
    QStringList list = paths();
    // Paths are compared as exact text, so two spellings of one file stay two entries.
    list.removeAll(path);
    list.prepend(path);
    store(list.mid(0, RecentlyFileMaxCount()));
}

void clearRecentOpenFileMenu()
{
    store({});
}

QStringList existingPaths()
{
    const QVariantList stored = g_dicPreferences.value(RecentlyOpenedProjectFilesKey).toList();
    QStringList list;
    for (const QVariant& entry : stored)
        if (entry.typeId() == QMetaType::QString && QFileInfo::exists(entry.toString()))
            list.append(entry.toString());
    // Compared with the raw stored list, so a dropped entry that was not a string also causes a
    // rewrite; when nothing was dropped, nothing is written.
    if (list.size() != stored.size())
        store(list);
    return list;
}

void openRecentSetup(QMenu& menu, const std::function<void(const QString&)>& openProjectFile)
{
    menu.clear();
    const QStringList list = existingPaths();
    for (qsizetype index = 0; index < list.size(); ++index) {
        const QString& path = list[index];
        // Both captures are copies: `path` refers into the local list, which is gone by the time
        // the item is clicked.
        menu.addAction(entryTitle(index, QFileInfo(path).fileName()), &menu,
                       [openProjectFile, path] { openProjectFile(path); });
    }
    if (!list.isEmpty())
        menu.addSeparator();
    QAction* clear = menu.addAction(platform::LocalizedString(QStringLiteral("&Clear Menu")));
    clear->setEnabled(!list.isEmpty());
    QObject::connect(clear, &QAction::triggered, &menu, [] { clearRecentOpenFileMenu(); });
}

}  // namespace RecentProjects
