// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramHome.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <utility>

namespace bench {

// Starts from a copy of this process's environment, so unrelated variables pass through and this
// process's own stay unchanged. With `home` as /tmp/h, XDG_DATA_HOME becomes /tmp/h/.local/share.
QProcessEnvironment programEnvironment(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    const std::pair<const char*, const char*> folders[] = {{"XDG_CONFIG_HOME", ".config"},
                                                           {"XDG_DATA_HOME", ".local/share"},
                                                           {"XDG_CACHE_HOME", ".cache"},
                                                           {"XDG_STATE_HOME", ".local/state"},
                                                           {"XDG_RUNTIME_DIR", "run"}};
    for (const auto& [variable, folder] : folders) {
        const QString path = home + QLatin1Char('/') + QLatin1String(folder);
        QDir().mkpath(path);
        environment.insert(QLatin1String(variable), path);
    }
    // Has to come after the loop, which makes this folder; the XDG rules require mode 0700 for it.
    QFile::setPermissions(home + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // An inherited address would still lead the program to the user's real session bus, outside
    // `home`.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    return environment;
}

// Makes no folders and leaves the state and runtime variables as inherited. Call it before threads
// start, as setenv is unsafe beside concurrent getenv.
void useHomeInThisProcess(const QString& home)
{
    const QByteArray root = home.toUtf8();
    setenv("HOME", root.constData(), 1);
    // setenv copies its strings, so the temporary paths may die with each statement.
    setenv("XDG_CONFIG_HOME", (root + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", (root + "/.local/share").constData(), 1);
    setenv("XDG_CACHE_HOME", (root + "/.cache").constData(), 1);
}

}  // namespace bench
