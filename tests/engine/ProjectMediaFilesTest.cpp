// SPDX-License-Identifier: GPL-3.0-or-later
// The media files a project file refers to, read without loading it.

#include "EngineTestSupport.h"

#include "engine/program/ProjectMediaFiles.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace enginetest;

// Two tests write files into a scratch folder and hand the paths to ProjectMediaFiles::read, whose
// result tests as false when it refuses a file. The first builds a program from clips, saves it
// through saveProgram and compares the returned list, order included. The second feeds the reader
// a truncated project, a foreign document, unparsable content and a path with no file.
TEST(ProjectMediaFiles, ASavedProjectNamesEachMediaFileOnceAndNoLibraryItem)
{
    const QString folder = testsupport::makeScratchFolder("project-media");
    // Spaces, a comma, a percent sign and quotes have to survive the way into the XML and back; an
    // unescaped quote would end an attribute value early.
    const QString movie = folder + QStringLiteral("/movie, 100% \"new\".mp4");
    const QString song = folder + QStringLiteral("/song.mp3");
    Engine engine;
    const ComPtr<ITrack> video = engine.addTrack(true, NLE_TRACK_VIDEO, 0);
    const ComPtr<ITrack> sound = engine.addTrack(false, NLE_TRACK_AUDIO, 0);
    engine.addClip(video.get(), NLE_CLIP_VIDEO, makeResource(NLE_RESOURCE_VIDEO, movie).get(), 0);
    // The same path comes from a second makeResource call, so the single entry expected below has
    // to result from comparing paths.
    engine.addClip(video.get(), NLE_CLIP_VIDEO, makeResource(NLE_RESOURCE_VIDEO, movie).get(), 10'000);
    engine.addClip(sound.get(), NLE_CLIP_AUDIO, makeResource(NLE_RESOURCE_AUDIO, song).get(), 0);
    // This resource has an empty path, which must not turn up as a third, empty entry.
    engine.addClip(video.get(), NLE_CLIP_TRANSITION, makeResource(NLE_RESOURCE_TRANSITION, {}).get(), 9000);
    const QString project = folder + QStringLiteral("/project.xml");
    ASSERT_EQ(saveProgram(engine.program.get(), project), NLE_OK);
    const auto files = engine::ProjectMediaFiles::read(project);
    ASSERT_TRUE(files);
    EXPECT_EQ(*files, (QStringList{movie, song}));
}

TEST(ProjectMediaFiles, AFileThatIsNoProjectInOnePieceGivesNothing)
{
    const QString folder = testsupport::makeScratchFolder("project-media-bad");
    // The first content stops inside a start tag, so the XML has no proper end; the second is
    // complete XML under a different root element.
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"cut short", "<nle-project version=\"1\"><resources><resource id=\"r1\" kind=\"0\""},
        {"another document", "<media-list version=\"1\"/>"},
        {"no XML", "\x00\x01\x02"},
    };
    for (const auto& c : cases) {
        const QString file = folder + QLatin1Char('/') + QLatin1String(c.name);
        ASSERT_TRUE(testsupport::writeFile(file, c.content));
        EXPECT_FALSE(engine::ProjectMediaFiles::read(file)) << c.name;
    }
    EXPECT_FALSE(engine::ProjectMediaFiles::read(folder + QStringLiteral("/missing.xml")));
}
