#include "TimelineFixture.h"

#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "platform/Bundle.h"
#include "shell/SingleInstance.h"
#include "support/RunningProgram.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDateTime>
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
    return QString::fromUtf8(testsupport::readFile(ApplicationSupportFolder() + QStringLiteral("/Logs/") + ProductFolderName +
                                                   QStringLiteral(".log")));
}

// The modification time of each file of the bundle's library as the support folder has it.
QMap<QString, QDateTime> libraryTimes()
{
    const QDir bundleLibrary(platform::Bundle::mainBundle().pathForResource(QStringLiteral("library")));
    QMap<QString, QDateTime> times;
    QDirIterator files(bundleLibrary.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo copy(ApplicationSupportFolder() + QLatin1Char('/') + bundleLibrary.relativeFilePath(files.next()));
        if (copy.exists())
            times.insert(copy.filePath(), copy.lastModified());
    }
    return times;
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

    const QString project = testsupport::makeScratchFolder(QStringLiteral("projects")) + QStringLiteral("/Holiday.dvproj");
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

TEST_F(ProgramTest, SecondStartCopiesNoLibraryFileAndSignalsEndTheProgramWell)
{
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const QMap<QString, QDateTime> before = libraryTimes();
        Program program;
        ASSERT_TRUE(waitForAnswer()) << program.output();
        program.signal(signal);
        ASSERT_TRUE(program.waitForEnd());
        EXPECT_TRUE(program.endedWell()) << program.output();
        const QMap<QString, QDateTime> after = libraryTimes();
        EXPECT_FALSE(after.isEmpty()) << "the first start copies the library";
        if (!before.isEmpty()) {
            EXPECT_EQ(after, before) << "a later start copies nothing again";
        }
    }
}

}  // namespace
