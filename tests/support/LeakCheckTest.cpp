// SPDX-License-Identifier: GPL-3.0-or-later
// The leak check of the AddressSanitizer build (cmake/sanitizers/leaks.supp and
// KnownLibraryLeaks.cpp) passes over what MLT loses inside its modules and still reports what
// our code loses: a program that reads a media file and loses its media reader, or loses a
// reader, a filter (a pitch or resampling filter too, which lose blocks of their own when
// closed), a property list or a chain, or a block or filter it hung on a pitch filter or on a
// chain's source, is stopped by the check, with the lost object's stack. Its chain's source is
// set as the editor sets it, to be let go when the chain closes: a source kept is reported.

#include "support/ChildProcess.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

const QString kReport = QStringLiteral("LeakSanitizer: detected memory leaks");

TEST(LeakCheck, WhatOurCodeLosesIsReportedAndOnlyThat)
{
    const QString media = testsupport::makeScratchFolder(QStringLiteral("leaks")) + QStringLiteral("/clip.mp4");
    ASSERT_TRUE(testsupport::runOrFail(QStringLiteral("ffmpeg"), {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                                                  "testsrc2=size=320x240:rate=25", "-f", "lavfi", "-i",
                                                                  "sine=frequency=440:sample_rate=48000", "-t", "1",
                                                                  "-c:v", "libx264", "-c:a", "aac", media})
                    .succeeded());
    const struct {
        const char* lost;
        const char* where;  // the function of the leaking program named by the report
    } cases[] = {{"nothing", nullptr},          {"media", "readMedia"},         {"reader", "makeAndLose"},
                 {"filter", "makeAndLose"},     {"pitch", "makeAndLose"},       {"resample", "makeAndLose"},
                 {"properties", "makeAndLose"}, {"chain", "makeAndLose"},       {"pitch-block", "hangBlock"},
                 {"chain-block", "hangBlock"},  {"chain-filter", "makeAndLose"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lost);
        const testsupport::ProcessResult run =
            testsupport::runProcess(QStringLiteral(LEAKING_PROGRAM), {QLatin1String(c.lost), media});
        if (!c.where) {
            EXPECT_TRUE(run.succeeded()) << run.errors.toStdString();
            EXPECT_FALSE(run.errors.contains(kReport)) << run.errors.toStdString();
        } else {
            EXPECT_FALSE(run.succeeded());
            EXPECT_TRUE(run.errors.contains(kReport)) << run.errors.toStdString();
            EXPECT_TRUE(run.errors.contains(QLatin1String(c.where))) << run.errors.toStdString();
        }
    }
}

}  // namespace
