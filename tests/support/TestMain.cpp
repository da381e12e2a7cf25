// Test main shared by every test program: the run gets a private home and XDG folders,
// so nothing a test writes reaches the real home folder, and a headless Qt application.
// EDITOR_TEST_HOME names a private home to use instead of a new one (a test that starts its
// own program again on the home of its first run). A test that ends the program does not
// end the event loops of the tests after it (QuitLowered).

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>

namespace {

// A test that ends the program (its quit) leaves Qt's application-wide quit raised: every
// later event loop, a modal dialog's or a menu's included, returns at once. After such a
// test the application's own loop runs once more, which lowers it again, so the tests after
// it in the same process run as they do alone.
class QuitLowered : public ::testing::EmptyTestEventListener {
public:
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
};

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/editor-test-home-XXXXXX"));
    const QString givenHome = qEnvironmentVariable("EDITOR_TEST_HOME");
    testsupport::usePrivateHome(givenHome.isEmpty() ? home.path() : givenHome);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quillmere"));
    QCoreApplication::setApplicationName(QStringLiteral("Dravonix Video Editor"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new QuitLowered);
    return RUN_ALL_TESTS();
}
