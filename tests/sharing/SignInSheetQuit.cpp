// SPDX-License-Identifier: GPL-3.0-or-later
// The program SignInSheetWebTest starts to see how the web engine ends: it loads the sign-in
// sheet from the sign-in module as the editor does (the web engine starts after the
// application), opens it on the bundle's waiting page and, once the page has loaded (it prints
// "loaded"), quits as the editor does, by ending the application's loop. Not a test by itself.

#include "sharing/SignInSheetModule.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// Says that the sheet's page has loaded and quits.
class LoadedPage : public sharing::SignInSheetDelegate {
public:
    void webViewDidFinishLoad() override
    {
        std::puts("loaded");
        std::fflush(stdout);
        QCoreApplication::quit();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    // Chromium's sandbox cannot start for root or in a container, nor the GPU without a display.
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu --single-process", 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/sign-in-sheet-quit-XXXXXX"));
    testsupport::usePrivateHome(home.path());
    QApplication app(argc, argv);
    sharing::SignInSheet* sheet = sharing::SignInSheetModule::sheet();
    if (!sheet)
        return 3;
    LoadedPage loaded;
    sheet->setAuthorDelegate(&loaded);
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(2); });
    sheet->showWaitingPage(nullptr);
    return QApplication::exec();
}
