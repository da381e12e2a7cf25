// SPDX-License-Identifier: GPL-3.0-or-later
// Test main shared by every test program: the run gets a private home and XDG folders,
// so nothing a test writes reaches the real home folder, and a headless Qt application with
// Qt's own dialogs.
// EDITOR_TEST_HOME names a private home to use instead of a new one (a test that starts its
// own program again on the home of its first run). Tests run in one process run as they do
// alone (AsIfAlone).

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include "support/KnownLibraryLeaks.h"

#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Tests run in one process (a whole program, --gtest_repeat) as they do each in a process of
// its own. A repeat gets a private home of its own below the first. A test that ends the
// program (its quit) leaves Qt's application-wide quit raised: every later event loop, a
// modal dialog's or a menu's included, returns at once; after such a test the application's
// own loop runs once more, which lowers it again.
class AsIfAlone : public ::testing::EmptyTestEventListener {
public:
    explicit AsIfAlone(QString home) : _home(std::move(home)) {}

    void OnTestIterationStart(const ::testing::UnitTest&, int iteration) override
    {
        if (iteration > 0)
            testsupport::usePrivateHome(_home + QStringLiteral("/repeat-%1").arg(iteration));
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (!loopsReturnAtOnce())
            return;
        const QSignalBlocker quiet(qApp);  // the program's end was announced already
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

private:
    static bool loopsReturnAtOnce()
    {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&loop] { loop.exit(0); });
        return loop.exec() == -1;
    }

    QString _home;
};

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/editor-test-home-XXXXXX"));
    const QString givenHome = qEnvironmentVariable("EDITOR_TEST_HOME");
    const QString privateHome = givenHome.isEmpty() ? home.path() : givenHome;
    testsupport::usePrivateHome(privateHome);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    // The file dialogs are Qt's own, which tests drive through their widgets; the program
    // uses the platform's where there is one.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quillmere"));
    QCoreApplication::setApplicationName(QStringLiteral("Dravonix Video Editor"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new AsIfAlone(privateHome));
    const int result = RUN_ALL_TESTS();
    // As the program does when it quits: the shared players end their engine threads while
    // the application still runs (threads still at work at exit can abort the program).
    QMetaObject::invokeMethod(&app, "aboutToQuit", Qt::DirectConnection);
#if defined(__SANITIZE_ADDRESS__)
    // Leaks are looked for at exit, after the application is gone but while MLT's modules are
    // still loaded (this runs before the exit handler MLT registered when it started, which
    // unloads them). Without their modules the sanitizer's own look cannot tell those frames'
    // library and looks each one up among all libraries again: minutes when a test left many
    // blocks.
    // MLT's cache of open media readers lets them go first, or a reader our code lost would
    // still be held by it.
    std::atexit([] {
        editorReleaseLibraryCaches();
        __lsan_do_leak_check();
    });
#endif
    return result;
}
