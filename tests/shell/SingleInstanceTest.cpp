// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SingleInstance.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QLocalSocket>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>

#include <future>

namespace {

// Instances find each other by their base path, to which the lock and socket suffixes are added. A
// temporary folder for each test keeps them apart from other tests and from a running editor.
class SingleInstanceTest : public ::testing::Test {
protected:
    QString basePath() const { return _folder.path() + QStringLiteral("/editor"); }

    // What a later start in another thread reports while this thread's event loop runs.
    SingleInstance::Role handOverFromAnotherStart(const QStringList& paths, int timeoutMs = 10000)
    {
        // The instance is built inside the other thread, so its blocking wait leaves this thread
        // free to answer.
        auto later = std::async(std::launch::async, [this, paths, timeoutMs] {
            SingleInstance instance(basePath());
            return instance.claimOrHandOver(paths, timeoutMs);
        });
        // Polls with a zero wait while events are processed; calling get() straight away would
        // block the loop that the first instance answers from. The extra five seconds let the
        // claim reach its own timeout before this wait gives up.
        testsupport::waitUntil([&] { return later.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                               timeoutMs + 5000);
        return later.get();
    }

    QTemporaryDir _folder;
};

TEST_F(SingleInstanceTest, MessagesCarryAbsolutePathsOnly)
{
    // A message is made of lines and uses percent codes, so a line break or a percent sign inside
    // a path has to be escaped to survive the round trip.
    const QStringList paths{QStringLiteral("/home/ann/Holiday 2024.dvproj"), QStringLiteral("/tmp/line\nbreak%.dvproj"),
                            QStringLiteral("/tmp/Ünïcödé.dvproj")};
    QStringList decoded;
    ASSERT_TRUE(SingleInstance::decode(SingleInstance::encode(paths), &decoded));
    EXPECT_EQ(decoded, paths);
    ASSERT_TRUE(SingleInstance::decode(SingleInstance::encode({}), &decoded));
    EXPECT_TRUE(decoded.isEmpty());

    // In turn: nothing at all, a wrong first line, a relative path, a missing end line, a 2 where
    // 1 is expected, and a percent code that yields no absolute path.
    for (const QByteArray& garbage :
         {QByteArray(), QByteArray("hello\n"), QByteArray("dravonix-video-editor open 1\nrelative.dvproj\nend\n"),
          QByteArray("dravonix-video-editor open 1\n/a.dvproj\n"), QByteArray("dravonix-video-editor open 2\nend\n"),
          QByteArray("dravonix-video-editor open 1\n%00\nend\n")}) {
        SCOPED_TRACE(garbage.toStdString());
        EXPECT_FALSE(SingleInstance::decode(garbage, &decoded));
    }
}

TEST_F(SingleInstanceTest, LaterStartHandsItsPathsToTheFirstAndAStaleLockIsTakenOver)
{
    {
        // Leaving this block destroys the first instance, which frees the base path for the start
        // further down.
        SingleInstance first(basePath());
        ASSERT_EQ(first.claimOrHandOver({}), SingleInstance::Role::First);
        QSignalSpy handed(&first, &SingleInstance::pathsHandedOver);
        EXPECT_EQ(handOverFromAnotherStart({QStringLiteral("/p/one.dvproj")}), SingleInstance::Role::HandedOver);
        ASSERT_TRUE(testsupport::waitUntil([&] { return handed.count() == 1; }));
        EXPECT_EQ(handed.at(0).at(0).toStringList(), QStringList{QStringLiteral("/p/one.dvproj")});
    }
    // The first copy ended: the next start is the first again, also over a lock and a socket
    // file that a crashed copy left behind.
    const QByteArray lock = "999999\ncrashed\n" + QSysInfo::machineHostName().toUtf8() + "\n";
    // The lock names this machine, because a process number says nothing about a process on
    // another host.
    ASSERT_TRUE(testsupport::writeFile(basePath() + QStringLiteral(".lock"), lock));
    // An ordinary empty file occupies the socket's path, so listening there requires clearing it
    // away first.
    ASSERT_TRUE(testsupport::writeFile(basePath() + QStringLiteral(".socket"), ""));
    SingleInstance next(basePath());
    EXPECT_EQ(next.claimOrHandOver({}), SingleInstance::Role::First);
}

TEST_F(SingleInstanceTest, GarbageOnTheSocketIsDroppedAndTheFirstKeepsListening)
{
    SingleInstance first(basePath());
    ASSERT_EQ(first.claimOrHandOver({}), SingleInstance::Role::First);
    QSignalSpy handed(&first, &SingleInstance::pathsHandedOver);

    // The first message has a proper end line but a wrong opening; the second is 307,200 bytes
    // without any line break, so it never completes.
    for (const QByteArray& garbage :
         {QByteArray("GET / HTTP/1.0\r\n\r\nend\n"), QByteArray(qsizetype{300} * 1024, 'x')}) {
        QLocalSocket socket;
        socket.connectToServer(basePath() + QStringLiteral(".socket"));
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(garbage);
        socket.flush();
        // The first copy hangs up without an answer.
        EXPECT_TRUE(testsupport::waitUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }));
        // Being disconnected is not enough: no reply may have been sent before the hang-up.
        EXPECT_TRUE(socket.readAll().isEmpty());
    }
    EXPECT_EQ(handed.count(), 0);

    // A start without files still counts as a handover and is signalled once, with the garbage
    // before it having left the listener usable.
    EXPECT_EQ(handOverFromAnotherStart({}), SingleInstance::Role::HandedOver);
    EXPECT_TRUE(testsupport::waitUntil([&] { return handed.count() == 1; }));
}

TEST_F(SingleInstanceTest, AFirstCopyThatNeverAnswersMakesTheLaterStartFail)
{
    SingleInstance first(basePath());
    ASSERT_EQ(first.claimOrHandOver({}), SingleInstance::Role::First);
    // This thread's event loop does not run while the later start waits.
    SingleInstance later(basePath());
    // Both instances share this thread, so the blocking call keeps the first from answering. After
    // 1500 ms the result is a failure, and the later start does not take over the role of a first
    // copy that is still alive.
    EXPECT_EQ(later.claimOrHandOver({}, 1500), SingleInstance::Role::Failed);
}

}  // namespace
