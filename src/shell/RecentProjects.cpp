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
    g_dicPreferences.insert(RecentlyOpenedProjectFilesKey, list);
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(list, RecentlyOpenedProjectFilesKey);
    if (!defaults.synchronize())
        WriteLog(QStringLiteral("the recent projects could not be saved to %1").arg(defaults.filePath()));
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
    if (list.size() != stored.size())
        store(list);
    return list;
}

void openRecentSetup(QMenu& menu, const std::function<void(const QString&)>& openProjectFile)
{
    menu.clear();
    const QStringList list = existingPaths();
    for (const QString& path : list)
        menu.addAction(QFileInfo(path).fileName(), &menu, [openProjectFile, path] { openProjectFile(path); });
    if (!list.isEmpty())
        menu.addSeparator();
    QAction* clear = menu.addAction(platform::LocalizedString(QStringLiteral("Clear Menu")));
    clear->setEnabled(!list.isEmpty());
    QObject::connect(clear, &QAction::triggered, &menu, [] { clearRecentOpenFileMenu(); });
}

}  // namespace RecentProjects
