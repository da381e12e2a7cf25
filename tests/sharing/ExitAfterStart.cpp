// SPDX-License-Identifier: GPL-3.0-or-later
// The program ExitAfterStartTest starts to see how the editor ends when a library calls exit()
// while the editor runs (the web engine does so when it refuses to start): it makes the
// editor's globals as the editor's start does, with the home folder given as its third argument
// (exit() leaves no destructor to remove one of its own), loads the sign-in module given as its
// second argument as the editor does (the module has its own copy of the editor's code, bound
// to this program's globals), prints "started" and calls exit() with the status given as its
// first argument. Not a test by itself.

#include "model/core/GlobalData.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QLibrary>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testsupport::usePrivateHome(QString::fromLocal8Bit(argv[3]));
    QApplication app(argc, argv);
    InitGlobalData();
    g_maclog->installAsMessageSink();
    WriteLog(QStringLiteral("application started"));
    QLibrary module(QString::fromLocal8Bit(argv[2]));
    module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!module.load()) {
        std::puts(qPrintable(module.errorString()));
        return 3;
    }
    std::puts("started");
    std::fflush(stdout);
    std::exit(std::atoi(argv[1]));
}
