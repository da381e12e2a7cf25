// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimelineFixture.h"

#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "shell/SingleInstance.h"
#include "support/ChildProcess.h"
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

// The memory arenas glibc made for the threads of the process `pid`, besides its main arena:
// each is a heap reserved at a 64 MiB boundary, usable in front (read and write) and reserved
// behind (no access) up to the next boundary, as /proc/<pid>/maps lists them.
int threadArenaHeaps(qint64 pid)
{
    constexpr quint64 kHeapSize = quint64{64} << 20;
    struct Mapping {
        quint64 start = 0, end = 0;
        QByteArray access;
        bool anonymous = false;
    };
    QList<Mapping> mappings;
    for (const QByteArray& line : testsupport::readFile(QStringLiteral("/proc/%1/maps").arg(pid)).split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        const QList<QByteArray> range = fields.value(0).split('-');
        if (fields.size() < 5 || range.size() != 2)
            continue;
        mappings.append(
            {range[0].toULongLong(nullptr, 16), range[1].toULongLong(nullptr, 16), fields[1], fields.size() == 5});
    }
    int heaps = 0;
    for (qsizetype i = 0; i < mappings.size(); ++i) {
        const Mapping& used = mappings[i];
        if (used.access != "rw-p" || !used.anonymous || used.start % kHeapSize != 0
            || used.end - used.start > kHeapSize)
            continue;
        const Mapping* reserved = i + 1 < mappings.size() ? &mappings[i + 1] : nullptr;
        if (used.end - used.start == kHeapSize
            || (reserved && reserved->start == used.end && reserved->access == "---p" && reserved->anonymous
                && reserved->end >= used.start + kHeapSize))
            ++heaps;
    }
    return heaps;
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

QByteArray mappedFiles(qint64 pid)
{
    return testsupport::readFile(QStringLiteral("/proc/%1/maps").arg(pid));
}

// Libraries loaded when they are first needed, not at start: the sign-in sheet's web engine,
// and libavdevice (with libavfilter) when a capture device is first listed or opened; not with
// the editor's module either, which the program loads once its start-up window has shown.
TEST_F(ProgramTest, AStartLoadsNeitherTheWebEngineNorTheCaptureDevices)
{
    Program program;
    ASSERT_TRUE(waitForAnswer()) << program.output();
    ASSERT_TRUE(testsupport::waitUntil([&] { return mappedFiles(program.processId()).contains("libdravonix-editor"); },
                                       kStartTimeoutMs))
        << "the editor's module is loaded";
    const QByteArray maps = mappedFiles(program.processId());
    for (const char* later : {"libQt6WebEngine", "libdravonix-sign-in", "libavdevice", "libavfilter"})
        EXPECT_FALSE(maps.contains(later)) << later;
}

// The start-up window shows before the engine's libraries are mapped: the program maps Qt and its
// start-up library (what the dynamic loader lists before main runs), and the engine, MLT, FFmpeg
// with its codec libraries and OpenCV come with the editor's module, which it loads once the
// window has faded in.
TEST_F(ProgramTest, TheProgramMapsTheEngineAndCodecLibrariesOnlyWithTheEditorsModule)
{
    const testsupport::ProcessResult atStart =
        testsupport::runProcess(QStringLiteral(EDITOR_PROGRAM), {}, {QStringLiteral("LD_TRACE_LOADED_OBJECTS=1")});
    ASSERT_TRUE(atStart.output.contains(QLatin1String("libQt6Widgets"))) << atStart.output.toStdString();
    const char* engineLibraries[] = {"libavcodec", "libavformat", "libswscale", "libx264",           "libdav1d",
                                     "libvpx",     "libmlt",      "libopencv",  "libdravonix-editor"};
    for (const char* library : engineLibraries)
        EXPECT_FALSE(atStart.output.contains(QLatin1String(library))) << library;

    Program program;
    ASSERT_TRUE(waitForAnswer()) << program.output();
    EXPECT_TRUE(testsupport::waitUntil(
        [&] {
            const QByteArray maps = mappedFiles(program.processId());
            return maps.contains("libdravonix-editor") && maps.contains("libavcodec") && maps.contains("libmlt");
        },
        kStartTimeoutMs));
}

// The program keeps to one memory arena per processor it may run on
// (platform::useAllocatorPolicy): started on two, its threads share one arena besides the main
// one, where glibc's default (eight per processor) gave them one each.
TEST_F(ProgramTest, AProgramStartedOnTwoProcessorsKeepsToTwoMemoryArenas)
{
    testsupport::RunningProgram program(QStringLiteral("taskset"),
                                        {QStringLiteral("-c"), QStringLiteral("0,1"), QStringLiteral(EDITOR_PROGRAM)});
    ASSERT_TRUE(waitForAnswer()) << program.output();
    EXPECT_LE(threadArenaHeaps(program.processId()), 1);
}

}  // namespace
