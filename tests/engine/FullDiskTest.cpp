// SPDX-License-Identifier: GPL-3.0-or-later
// Saving on a full disk: the save fails and the file saved before stays whole.

#include "EngineTestSupport.h"

#include "engine/interfaces/ISerialize.h"
#include "engine/library/MediaListFile.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace enginetest;

namespace {

// Both tests save something small, keep its bytes, then try a larger save while a file size limit
// is in scope and compare the file afterwards. A file that cannot be opened reads as empty, so a
// lost file fails the comparison too.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(FullDisk, AProjectSaveFailsAndKeepsTheSavedProject)
{
    const QString folder = testsupport::makeScratchFolder(QStringLiteral("full-disk-project"));
    const QString project = folder + QStringLiteral("/project.nle");
    Engine engine;
    const ComPtr<ITrack> main = engine.addTrack(true, NLE_TRACK_VIDEO, 0);
    engine.addClip(main.get(), NLE_CLIP_VIDEO, makeResource(NLE_RESOURCE_VIDEO, folder + "/a.mov").get(), 0);
    ASSERT_EQ(saveProgram(engine.program.get(), project), NLE_OK);
    const QByteArray saved = contentOf(project);
    // The new clips start at 10'000, 20'000 and so on up to 400'000, one default resource length
    // apart, so they follow the first clip without overlapping.
    for (int i = 0; i < 40; ++i)
        engine.addClip(main.get(), NLE_CLIP_VIDEO, makeResource(NLE_RESOURCE_VIDEO, folder + "/b.mov").get(),
                       int64_t{10'000} * (i + 1));
    int32_t result = NLE_OK;
    {
        // The limit ends with this block, before the checks run.
        const testsupport::FileSizeLimit limit(saved.size() + 100);
        result = saveProgram(engine.program.get(), project);
    }
    EXPECT_EQ(result, NLE_FILE_ERROR);
    EXPECT_EQ(contentOf(project), saved);
    // Hidden files are listed so that a leftover temporary file is noticed. The movie paths are
    // only named, never created.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"project.nle"});
}

TEST(FullDisk, AMediaListSaveFailsAndKeepsTheSavedList)
{
    const QString list = testsupport::makeScratchFolder(QStringLiteral("full-disk-list")) + QStringLiteral("/list.xml");
    QString error;
    ASSERT_TRUE(engine::MediaListFile::write(list, {{QStringLiteral("/a.mov"), QStringLiteral("a")}}, &error));
    const QByteArray saved = contentOf(list);
    // The paths alone come to 200 times 27, or 5400 characters, which outgrows the one-entry list
    // plus 100 bytes.
    std::vector<engine::MediaListFile::Entry> longer(
        200, {QStringLiteral("/a/long/path/to/a/movie.mov"), QStringLiteral("movie")});
    bool wrote = true;
    {
        const testsupport::FileSizeLimit limit(saved.size() + 100);
        wrote = engine::MediaListFile::write(list, longer, &error);
    }
    EXPECT_FALSE(wrote);
    EXPECT_EQ(contentOf(list), saved);
}
