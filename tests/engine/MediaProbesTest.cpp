// SPDX-License-Identifier: GPL-3.0-or-later
// Media files probed once per process while they do not change.

#include "MediaFixtures.h"

#include "engine/com/ComTypes.h"
#include "engine/interfaces/INLEResource.h"
#include "engine/media/MediaProbes.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

using namespace enginetest;

namespace {

// Sets the file's time of change to `when`, to the nanosecond.
void setChangeTime(const QString& path, const timespec& when)
{
    const timespec times[2] = {when, when};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

}  // namespace

// The kept probe answers while the file keeps its size and time of change, even when its bytes
// changed behind them; a new time of change has it probed again.
TEST(MediaProbes, AFileIsProbedOnceWhileItKeepsItsSizeAndTimeOfChange)
{
    const QString path = testsupport::makeScratchFolder(QStringLiteral("probes")) + QStringLiteral("/movie.mp4");
    ASSERT_TRUE(QFile::copy(mediaFile(Media::Movie), path));
    const engine::MediaProbes::Probe first = engine::MediaProbes::of(path);
    ASSERT_EQ(first.result, NLE_OK);
    EXPECT_EQ(first.description.kind, NLE_RESOURCE_VIDEO);
    EXPECT_GT(first.containerDuration, 0);

    struct stat before {};
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &before), 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write(QByteArray(int(file.size()), 'x')), before.st_size);
    file.close();
    setChangeTime(path, before.st_mtim);
    const engine::MediaProbes::Probe kept = engine::MediaProbes::of(path);
    EXPECT_EQ(kept.result, NLE_OK);
    EXPECT_EQ(kept.containerDuration, first.containerDuration);

    timespec later = before.st_mtim;
    ++later.tv_sec;
    setChangeTime(path, later);
    const engine::MediaProbes::Probe again = engine::MediaProbes::of(path);
    EXPECT_NE(again.result, NLE_OK);
    EXPECT_FALSE(again.error.isEmpty());
}

// Probing several files at once keeps each one's probe; a path of no file is refused.
TEST(MediaProbes, SeveralFilesAreProbedAtOnce)
{
    const QString folder = testsupport::makeScratchFolder(QStringLiteral("probes-all"));
    QStringList paths;
    for (int i = 0; i < 4; ++i) {
        paths.append(folder + QStringLiteral("/picture%1.png").arg(i));
        ASSERT_TRUE(QFile::copy(mediaFile(Media::Picture), paths.last()));
    }
    paths.append(folder + QStringLiteral("/none.png"));
    engine::MediaProbes::probeAll(paths);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(engine::MediaProbes::of(paths[i]).description.kind, NLE_RESOURCE_IMAGE) << i;
    EXPECT_EQ(engine::MediaProbes::of(paths.last()).result, NLE_FILE_ERROR);
}
