// Test main shared by every test program: the run gets a private home and XDG folders,
// so nothing a test writes reaches the real home folder, and a headless Qt application.
// EDITOR_TEST_HOME names a private home to use instead of a new one (a test that starts its
// own program again on the home of its first run).

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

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
    return RUN_ALL_TESTS();
}
