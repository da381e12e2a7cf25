// SPDX-License-Identifier: GPL-3.0-or-later
// Work handed to the main thread from another thread runs there, after what its poster did
// before, and a waiting poster sees what the work did. Plain variables carry the values: the
// hand-over alone orders them, which the thread sanitizer build checks
// (scripts/test-threads.sh).

#include "platform/MainThread.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <thread>

namespace {

class MainThreadHandOver : public ::testing::TestWithParam<bool> {};

TEST_P(MainThreadHandOver, RunsOnTheMainThreadAfterWhatThePosterDid)
{
    const bool waitUntilDone = GetParam();
    int written = 0;
    int seen = 0;
    bool onMain = false;
    int seenByPoster = 0;
    bool ran = false;
    std::thread poster([&] {
        written = 42;
        platform::runOnMainThread(
            [&] {
                onMain = platform::isMainThread();
                seen = written;
                written = 43;
                ran = true;
            },
            waitUntilDone);
        if (waitUntilDone)
            seenByPoster = written;
    });
    EXPECT_TRUE(testsupport::waitUntil([&] { return ran; }));
    poster.join();
    EXPECT_TRUE(onMain);
    EXPECT_EQ(seen, 42);
    EXPECT_EQ(seenByPoster, waitUntilDone ? 43 : 0);
}

INSTANTIATE_TEST_SUITE_P(Waiting, MainThreadHandOver, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "PosterWaits" : "PosterGoesOn"; });

// A worker finishing after the application is gone (a thumbnail arriving at exit) hands over
// nothing, and the program ends normally.
TEST(MainThreadAfterQuit, WorkPostedOnceTheApplicationIsGoneIsDropped)
{
    QProcess program;
    program.start(QStringLiteral(POST_AFTER_QUIT), {});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
