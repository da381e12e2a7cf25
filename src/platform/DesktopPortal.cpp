// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DesktopPortal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <algorithm>

namespace platform {
namespace {

// Decides whether Qt's file dialogs should go through the desktop portal, and selects the platform
// theme that does so. The decision needs a session bus, an installed portal service and a back end
// that offers the file chooser to the current desktop, tested in that order, with the first
// failure ending the search. It rests on environment variables and files alone; the bus is never
// contacted. The choice must be made before the QGuiApplication is constructed, since Qt reads the
// theme variable while starting up.
const QString kFileChooser = QStringLiteral("org.freedesktop.impl.portal.FileChooser");

// The folders installed data is looked for in, most personal first.
QStringList dataFolders(const QProcessEnvironment& environment)
{
    QString home = environment.value(QStringLiteral("XDG_DATA_HOME"));
    if (home.isEmpty())
        home = environment.value(QStringLiteral("HOME")) + QStringLiteral("/.local/share");
    QStringList folders{home};
    const QString shared =
        environment.value(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/usr/local/share:/usr/share"));
    folders += shared.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return folders;
}

bool hasSessionBus(const QProcessEnvironment& environment)
{
    if (!environment.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")).isEmpty())
        return true;
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    // Without an address in the environment, a "bus" entry in the runtime folder is taken as the
    // sign of a session bus.
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

// The entries of the "[portal]" group of a back end's description ("<name>.portal"), each
// value split at ";".
QHash<QString, QStringList> portalEntries(const QString& description)
{
    QFile file(description);
    QHash<QString, QStringList> entries;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entries;
    bool inGroup = false;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString text = line.trimmed();
        if (text.startsWith(QLatin1Char('['))) {
            // Every group header passes here, so any other group ends the portal one and its keys
            // are left out.
            inGroup = text == QLatin1String("[portal]");
            continue;
        }
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        // Position 0 would mean an empty key and -1 no "=" at all; both are skipped.
        // "UseIn=gnome;unity" is stored as UseIn with the values gnome and unity, and a repeated
        // key keeps its last line.
        if (inGroup && equals > 0)
            entries.insert(text.left(equals).trimmed(),
                           text.mid(equals + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts));
    }
    return entries;
}

// A back end's description offers the file chooser to one of `desktops`.
bool offersFileChooserTo(const QString& description, const QStringList& desktops)
{
    const QHash<QString, QStringList> entries = portalEntries(description);
    if (!entries.value(QStringLiteral("Interfaces")).contains(kFileChooser))
        return false;
    const QStringList useIn = entries.value(QStringLiteral("UseIn"));
    return std::any_of(useIn.begin(), useIn.end(), [&](const QString& desktop) {
        // Case is ignored so that "gnome" in a description matches "GNOME" in the session's list.
        return desktops.contains(desktop.trimmed(), Qt::CaseInsensitive);
    });
}

}  // namespace

bool DesktopPortal::offersFileChooser(const QProcessEnvironment& environment)
{
    if (!hasSessionBus(environment))
        return false;
    const QStringList folders = dataFolders(environment);
    const bool service = std::any_of(folders.begin(), folders.end(), [](const QString& folder) {
        return QFileInfo::exists(folder + QStringLiteral("/dbus-1/services/org.freedesktop.portal.Desktop.service"));
    });
    if (!service)
        return false;
    // The variable may name several desktops: "ubuntu:GNOME" gives two, and a match on either is
    // enough. When it is unset the list is empty, no back end can match, and the answer is false.
    const QStringList desktops =
        environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& folder : folders) {
        const QDir backEnds(folder + QStringLiteral("/xdg-desktop-portal/portals"));
        for (const QFileInfo& description : backEnds.entryInfoList({QStringLiteral("*.portal")}, QDir::Files)) {
            if (offersFileChooserTo(description.filePath(), desktops))
                return true;
        }
    }
    return false;
}

bool DesktopPortal::preferPortalFileDialogs()
{
    // A theme variable that is already set, even to an empty value, is left as it is, and the
    // portal search is not run.
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORMTHEME")
        || !offersFileChooser(QProcessEnvironment::systemEnvironment()))
        return false;
    // This changes the process's own environment, so programs started later with an inherited
    // environment receive the setting as well.
    qputenv("QT_QPA_PLATFORMTHEME", "xdgdesktopportal");
    return true;
}

}  // namespace platform
