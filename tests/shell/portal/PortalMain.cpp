// SPDX-License-Identifier: GPL-3.0-or-later
// Main of the portal tests: unlike the shared test main, the platform's file dialogs are used,
// through Qt's portal theme, and the process's session bus is a private one started here with
// a stand-in for the desktop portal's file chooser (FakePortalService) on it, both before the
// application: Qt's theme asks the portal for its version as the application is made, and
// uses the portal only when it answered.

#include "support/SessionBus.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts `program` with `arguments` (environment of this process) and returns what it prints
// on its first line, or an empty text.
std::string startAndReadLine(const char* program, std::vector<std::string> arguments, pid_t* process)
{
    int output[2];
    if (::pipe(output) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::vector<char*> argv{const_cast<char*>(program)};
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(process, program, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    std::string line;
    char c = 0;
    while (spawned == 0 && ::read(output[0], &c, 1) == 1 && c != '\n')
        line += c;
    ::close(output[0]);
    return line;
}

void stop(pid_t process)
{
    if (process <= 0)
        return;
    ::kill(process, SIGTERM);
    ::waitpid(process, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/editor-test-home-XXXXXX"));
    testsupport::usePrivateHome(home.path());
    QTemporaryDir busFolder(QDir::tempPath() + QStringLiteral("/editor-bus-XXXXXX"));
    const QString config = busFolder.filePath(QStringLiteral("session.conf"));
    pid_t daemon = 0, portal = 0;
    const std::string address =
        testsupport::writeFile(config, testsupport::SessionBus::configuration(busFolder.path()))
            ? startAndReadLine("dbus-daemon",
                               {"--config-file=" + config.toStdString(), "--nofork", "--nopidfile", "--print-address"},
                               &daemon)
            : std::string();
    if (!address.empty())
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    if (address.empty() || startAndReadLine(EDITOR_FAKE_PORTAL, {}, &portal) != "ready") {
        std::fprintf(stderr, "the private session bus or its portal did not start\n");
        stop(portal);
        stop(daemon);
        return 1;
    }
    setenv("QT_QPA_PLATFORMTHEME", "xdgdesktopportal", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    int status = 0;
    {
        QApplication app(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("Quillmere"));
        QCoreApplication::setApplicationName(QStringLiteral("Dravonix Video Editor"));
        // Qt's theme learns the portal's version from its answer on the event loop; until then a
        // file dialog is Qt's own.
        testsupport::waitUntil([] { return !QFileDialog().findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); });
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    stop(portal);
    stop(daemon);
    return status;
}
