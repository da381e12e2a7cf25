// SPDX-License-Identifier: GPL-3.0-or-later
// The program ExitAfterStartTest starts to see how the editor ends when a library calls exit()
// while the editor runs (the web engine does so when it refuses to start): it makes the
// editor's globals as the editor's start does, logs a line and a Qt warning, prints "started"
// and calls exit() with the status given as its argument. Not a test by itself.

#include "model/core/GlobalData.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/exit-after-start-XXXXXX"));
    testsupport::usePrivateHome(home.path());
    QApplication app(argc, argv);
    InitGlobalData();
    g_maclog->installAsMessageSink();
    WriteLog(QStringLiteral("application started"));
    qWarning("a warning copied into the log");
    std::puts("started");
    std::fflush(stdout);
    std::exit(argc > 1 ? std::atoi(argv[1]) : 0);
}
