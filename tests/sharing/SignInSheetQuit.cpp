// SPDX-License-Identifier: GPL-3.0-or-later
// The program SignInSheetWebTest starts to see how the web engine ends: it opens the sign-in
// sheet on the bundle's waiting page and, once the page has loaded (it prints "loaded"), quits
// as the editor does, by ending the application's loop. Not a test by itself.

#include "sharing/KZWebView.h"
#include "sharing/ShareViewController.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    // Chromium's sandbox cannot start for root or in a container, nor the GPU without a display.
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu --single-process", 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/sign-in-sheet-quit-XXXXXX"));
    testsupport::usePrivateHome(home.path());
    QApplication app(argc, argv);
    ShareViewController& sheet = ShareViewController::sharedShareViewController();
    QObject::connect(sheet.authorWebView(), &KZWebView::pageLoaded, &app, [] {
        std::puts("loaded");
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(2); });
    sheet.showWaitingPage(nullptr);
    return QApplication::exec();
}
