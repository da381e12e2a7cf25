// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimelineFixture.h"

#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "shell/SingleInstance.h"
#include "support/RunningProgram.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

#include <csignal>
#include <memory>

namespace {

constexpr int kStartTimeoutMs = 60000;

// One copy of the program, offscreen, in the test's private home.
class Program : public testsupport::RunningProgram {
public:
    explicit Program(const QStringList& arguments = {}) : RunningProgram(QStringLiteral(EDITOR_PROGRAM), arguments) {}
};

// True once the running copy answers on its socket (its event loop runs).
bool programAnswers()
{
    QLocalSocket socket;
    socket.connectToServer(SingleInstance::defaultBasePath() + QStringLiteral(".socket"));
    if (!socket.waitForConnected(500))
        return false;
    socket.write(SingleInstance::encode({}));
    QElapsedTimer clock;
    clock.start();
    QByteArray reply;
    while (!reply.endsWith('\n') && clock.elapsed() < 2000 && socket.waitForReadyRead(200))
        reply += socket.readAll();
    return reply == "ok\n";
}

bool waitForAnswer()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kStartTimeoutMs) {
        if (programAnswers())
            return true;
        QThread::msleep(100);
    }
    return false;
}

QString logText()
{
    return QString::fromUtf8(
        testsupport::readFile(StateFolder() + QStringLiteral("/Logs/") + ProductFolderName + QStringLiteral(".log")));
}

// The files of the bundle's library that the support folder has a copy of.
QStringList libraryCopies()
{
    const QDir bundleLibrary(BuiltInLibraryFolder());
    QStringList copies;
    QDirIterator files(bundleLibrary.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString copy =
            ApplicationSupportFolder() + QLatin1Char('/') + bundleLibrary.relativeFilePath(files.next());
        if (QFileInfo::exists(copy))
            copies.append(copy);
    }
    return copies;
}

class ProgramTest : public TimelineFixture {};

TEST_F(ProgramTest, OfTwoCopiesStartedTogetherOneKeepsRunningAndALaterStartHandsItsProjectOver)
{
    auto first = std::make_unique<Program>();
    auto second = std::make_unique<Program>();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !first->isRunning() || !second->isRunning(); }, kStartTimeoutMs));
    if (!first->isRunning())
        std::swap(first, second);
    // `second` is the copy that handed over and ended; `first` keeps running.
    ASSERT_TRUE(second->waitForEnd());
    EXPECT_TRUE(second->endedWell()) << second->output();
    ASSERT_TRUE(waitForAnswer()) << first->output();
    EXPECT_TRUE(first->isRunning());

    const QString project =
        testsupport::makeScratchFolder(QStringLiteral("projects")) + QStringLiteral("/Holiday.dvproj");
    ASSERT_TRUE(timeline().saveToFile(project)) << timeline().lastProjectFileError().toStdString();
    Program third({QStringLiteral("file://") + project});
    ASSERT_TRUE(third.waitForEnd());
    EXPECT_TRUE(third.endedWell()) << third.output();
    EXPECT_TRUE(testsupport::waitUntil([&] { return logText().contains(QStringLiteral("opening ") + project); }, 10000))
        << logText().toStdString();
    EXPECT_TRUE(first->isRunning());

    first->signal(SIGTERM);
    ASSERT_TRUE(first->waitForEnd());
    EXPECT_TRUE(first->endedWell()) << first->output();
    EXPECT_TRUE(logText().contains(QStringLiteral("application finished")));
}

TEST_F(ProgramTest, AStartCopiesNoLibraryFileAndSignalsEndTheProgramWell)
{
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        Program program;
        ASSERT_TRUE(waitForAnswer()) << program.output();
        program.signal(signal);
        ASSERT_TRUE(program.waitForEnd());
        EXPECT_TRUE(program.endedWell()) << program.output();
        EXPECT_TRUE(libraryCopies().isEmpty())
            << "the installed library is read where it is: " << libraryCopies().join(QLatin1Char(' ')).toStdString();
    }
}

// Libraries loaded when they are first needed, not at start: the sign-in sheet's web engine,
// and libavdevice (with libavfilter) when a capture device is first listed or opened.
TEST_F(ProgramTest, AStartLoadsNeitherTheWebEngineNorTheCaptureDevices)
{
    Program program;
    ASSERT_TRUE(waitForAnswer()) << program.output();
    const QByteArray maps = testsupport::readFile(QStringLiteral("/proc/%1/maps").arg(program.processId()));
    ASSERT_TRUE(maps.contains("libQt6Widgets")) << "the program's libraries are listed";
    for (const char* later : {"libQt6WebEngine", "libdravonix-sign-in", "libavdevice", "libavfilter"})
        EXPECT_FALSE(maps.contains(later)) << later;
}

}  // namespace
