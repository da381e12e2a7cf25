// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineTestSupport.h"

#include "engine/program/Clip.h"
#include "engine/program/EngineLimits.h"
#include "engine/EngineFactories.h"
#include "engine/EngineSetup.h"
#include "engine/program/EventWapper.h"
#include "engine/interfaces/INLEResourceResolver.h"
#include "engine/interfaces/ISerialize.h"
#include "engine/program/MediaResource.h"
#include "engine/program/Program.h"
#include "engine/com/WideString.h"
#include "support/GermanNumbers.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdio>

using namespace enginetest;

namespace {

// Checks that a saved project comes back whole, and what a load does with damaged, moved or
// incomplete files. buildRichProject fills an engine with many kinds of track, clip and setting; a
// test saves it, loads the file into a second engine and compares the text lines that dumpProgram
// gives for both. Other tests cut or edit the saved bytes, move the folder or write the XML by
// hand. What a load reports arrives at an EventWapper listener, and RecordingResolver plays the
// library. setDocmentPath sets the place that relative paths are written against, so it comes
// before the save that relies on it.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An existing media file (its content does not matter to the engine).
QString makeMediaFile(const QString& folder, const QString& name)
{
    // The write is checked with EXPECT because gtest's ASSERT macros work only in functions that
    // return void. The path is therefore returned even after a failed write.
    QString path = folder + '/' + name;
    EXPECT_TRUE(testsupport::writeFile(path, "media"));
    return path;
}

// A project with every kind of track and clip, settings of every kind, properties and a
// render size; its media files exist in `folder`.
void buildRichProject(Engine& engine, const QString& folder)
{
    // Several clips below share the movie and the photo, so the file has to write a resource apart
    // from the clips and let them refer to it by id.
    const auto movie = makeResource(NLE_RESOURCE_VIDEO, makeMediaFile(folder, "trip.mov"), 12'000, "Trip");
    const auto photo = makeResource(NLE_RESOURCE_IMAGE, makeMediaFile(folder, "beach.png"), 0, "Beach");
    const auto song = makeResource(NLE_RESOURCE_AUDIO, makeMediaFile(folder, "song \u00e9\u65e5.mp3"), 90'000,
                                   QString::fromUtf8("Song\x01\u00e9 \xF0\x9F\x8E\xB5"));
    // Has no file path, just an identifier, as a library item does; the resolver test asks for an
    // item of this kind.
    const auto wipe = makeCom<engine::MediaResource>(
        engine::MediaResource::Description{NLE_RESOURCE_TRANSITION, "Wipe", QString(), "transitions/wipe", 0});

    // Other tests rely on these values: the property test reads ProjectVersion 3 and Other -7
    // straight from the saved file. Change them together.
    engine.program->SetIntProperty(L"ProjectType", 1);
    engine.program->SetIntProperty(L"ProjectVersion", 3);
    engine.program->SetIntProperty(L"Other", -7);
    // The table of damaged files replaces the text width="720", so a new size here needs a new
    // entry there.
    engine.program->SetRenderSize(720, 576);

    ComPtr<ITrack> main = engine.addTrack(true, NLE_TRACK_VIDEO, 0);
    ComPtr<IClip> first = engine.addClip(main.get(), NLE_CLIP_VIDEO, movie.get(), 0);
    first->SetSourceStart(1000);
    first->SetSourceEnd(9000);
    dynamic_cast<engine::Clip*>(first.get())->setSpeed(2.0 / 3.0);  // within the engine's range, and no short decimal
    ComPtr<IClip> transition = engine.addClip(main.get(), NLE_CLIP_TRANSITION, wipe.get(), 22'000);
    // The position 24'000 also appears as text in the table of damaged files, which turns it into
    // a negative and an overflowing one.
    ComPtr<IClip> image = engine.addClip(main.get(), NLE_CLIP_IMAGE, photo.get(), 24'000);
    image->SetThumbnailSize(80, 60);
    auto* settings = dynamic_cast<engine::Clip*>(image.get());
    settings->setSetting("brightness", -12);
    // 2^40 does not fit in 32 bits, so a setting read back through a 32-bit integer would lose it.
    settings->setSetting("frames", qint64(1) << 40);
    // As a double the sum is 0.30000000000000004, not 0.3. It comes back unchanged only if enough
    // digits are written.
    settings->setSetting("zoom", 0.1 + 0.2);
    settings->setSetting("mirror", true);
    // Characters that XML treats specially: a raw line break or tab in an attribute reads back as
    // a space, <, & and quotes need escaping, and \x02 is not allowed in XML 1.0 in any form, so
    // it needs an encoding of its own.
    settings->setSetting("caption", QString::fromUtf8("line\nbreak\ttab \x02 <&> \"q\" \xF0\x9F\x8E\xAC"));
    // The length is given because the bytes begin with a zero; without it the array would end
    // there and be empty.
    settings->setSetting("record", QByteArray("\x00\x01\xfe\xff", 4));
    // Covers nesting and its empty cases: a map with an empty key that holds an empty list, an
    // empty map, and a plain number beside the maps.
    settings->setSetting("motion", QVariantList{QVariantMap{{"x", 0.25}, {"", QVariantList{}}}, QVariantMap{}, 3});
    // An empty text under a key that itself contains a control character, so keys need the same
    // encoding as values.
    settings->setSetting(QString::fromUtf8("key \x03"), QString());

    ComPtr<ITrack> effect = engine.addTrack(true, NLE_TRACK_EFFECT, 1);
    // A clip without a resource, so the file also holds a clip that refers to none.
    engine.addClip(effect.get(), NLE_CLIP_EFFECT, nullptr, 500);
    ComPtr<ITrack> pip = engine.addTrack(true, NLE_TRACK_PIP, 2);
    engine.addClip(pip.get(), NLE_CLIP_PIP_VIDEO, movie.get(), 3000);
    engine.addClip(pip.get(), NLE_CLIP_PIP_IMAGE, photo.get(), 3000);
    // A track without clips has to survive the save as well. Its level, 100, lies far from the
    // others, so a level rebuilt by counting tracks would show.
    engine.addTrack(true, NLE_TRACK_TITLE, 100);

    ComPtr<ITrack> sound = engine.addTrack(false, NLE_TRACK_AUDIO, 0);
    // The movie again, this time as a sound clip: the clip's kind is not tied to the kind of its
    // resource.
    engine.addClip(sound.get(), NLE_CLIP_AUDIO, movie.get(), 0);
    ComPtr<ITrack> music = engine.addTrack(false, NLE_TRACK_AUDIO, 3);
    engine.addClip(music.get(), NLE_CLIP_AUDIO, song.get(), 1234);
}

// Gives each test a scratch folder named after the test, so files of one test do not meet those of
// another. The name is asked for in SetUp, because gtest knows a current test only while one runs.
class ProjectFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = testsupport::makeScratchFolder(
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }

    QString folder;
};

// A resolver that hands out its own resources and remembers what it was asked.
class RecordingResolver final : public INLEResourceResolver {
public:
    // Clears the result before refusing, so a caller that overlooks the return value finds null.
    int32_t QueryInterface(const GUID&, void** object) override
    {
        *object = nullptr;
        return NLE_NO_INTERFACE;
    }
    // Fixed answers instead of a count, so the resolver cannot delete itself and has to outlive
    // the engine that holds it.
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }  // lives on the test's stack

    // Notes the identifier first, so refused requests are recorded too. Transitions are recreated
    // under the name "Library wipe", which differs from the saved "Wipe" and so shows where the
    // loaded resource came from. Other kinds fail and leave the loader to manage alone.
    int32_t Resolve(const NLEResourceReference& reference, INLEResource** resource) override
    {
        asked << stringWithWCharString(reference.identifier);
        // On success, detach below passes the new resource's reference on to the caller, who then
        // has to release it.
        if (reference.kind != NLE_RESOURCE_TRANSITION)
            return NLE_FAIL;
        *resource = makeResource(reference.kind, QString(), 0, QStringLiteral("Library wipe")).detach();
        return NLE_OK;
    }

    // The identifiers in the order they were asked for; an empty one stands for a resource saved
    // without an identifier.
    QStringList asked;
};

}  // namespace

TEST_F(ProjectFile, RoundTripKeepsTracksLevelsClipsSettingsAndProperties)
{
    Engine original;
    buildRichProject(original, folder);
    const QString path = folder + "/project.nle";
    ASSERT_EQ(saveProgram(original.program.get(), path), NLE_OK);

    Engine reloaded;
    ASSERT_EQ(loadProgram(reloaded.program.get(), path), NLE_OK);
    // The original is dumped after the save, so a save that changed the program would not go
    // unseen if it differed from the file.
    const QStringList expected = dumpProgram(original.program.get());
    EXPECT_EQ(dumpProgram(reloaded.program.get()), expected);
    // Two empty dumps would be equal as well; this makes sure that there was something to compare.
    EXPECT_GT(expected.size(), 20);

    // Saving the loaded project writes the same file again.
    const QString again = folder + "/again.nle";
    // The copy goes to the same folder, so relative paths do not change. Equal bytes then show
    // that ids and the order of elements follow from the content, not from addresses or hash
    // order.
    ASSERT_EQ(saveProgram(reloaded.program.get(), again), NLE_OK);
    EXPECT_EQ(readFile(again), readFile(path));
}

TEST_F(ProjectFile, SaveReplacesTheFileWholeAndLeavesNothingBeside)
{
    Engine engine;
    buildRichProject(engine, folder);
    const QString path = folder + "/project.nle";
    // An older, long file at the same path. If a shorter project were written over it in place,
    // the remaining x characters would follow the closing tag and fail the check below.
    ASSERT_TRUE(testsupport::writeFile(path, QByteArray(100'000, 'x')));
    ASSERT_EQ(saveProgram(engine.program.get(), path), NLE_OK);
    const QByteArray saved = readFile(path);
    EXPECT_TRUE(saved.startsWith("<?xml"));
    EXPECT_TRUE(saved.trimmed().endsWith("</nle-project>"));
    // The pattern ends in a star, so a temporary file named after the project, such as one with a
    // further suffix, would be listed too.
    EXPECT_EQ(QDir(folder).entryList({"project.nle*"}, QDir::Files), QStringList{"project.nle"});

    // A save does not create folders on the way; it fails, and the check below sees that none were
    // left behind.
    EXPECT_EQ(saveProgram(engine.program.get(), folder + "/missing/folder/project.nle"), NLE_FILE_ERROR);
    EXPECT_FALSE(QDir(folder + "/missing").exists());
    // A null or empty path is a wrong argument, told apart from a file that cannot be written or
    // read.
    EXPECT_EQ(ComPtr<IProgram>(engine.program).as<ISerialize>()->Save(nullptr), NLE_INVALID_ARG);
    EXPECT_EQ(ComPtr<IProgram>(engine.program).as<ISerialize>()->Load(L""), NLE_INVALID_ARG);
}

// SaveToBytes hands out what Save writes; a project file larger than a load reads is neither
// written (the older file stays) nor handed out.
TEST_F(ProjectFile, SaveToBytesHandsOutWhatSaveWritesAndNeitherGoesPastWhatALoadReads)
{
    Engine engine;
    buildRichProject(engine, folder);
    const QString path = folder + "/project.nle";
    // SaveToBytes is given no path of its own. Setting the document path to the file that Save
    // writes gives both the same place to reckon relative paths from.
    ASSERT_EQ(setDocmentPath(getWCharString(path).c_str()), NLE_OK);
    ASSERT_EQ(saveProgram(engine.program.get(), path), NLE_OK);
    const ComPtr<ISerialize> serialize = ComPtr<IProgram>(engine.program).as<ISerialize>();
    QByteArray bytes;
    ASSERT_EQ(serialize->SaveToBytes(&bytes), NLE_OK);
    EXPECT_EQ(bytes, readFile(path));
    EXPECT_EQ(serialize->SaveToBytes(nullptr), NLE_INVALID_ARG);

    // A song whose name and path (written whole and relative too) add up to more than the limit.
    const QString huge(static_cast<qsizetype>(engine::kMaxProjectFileBytes / 3), QLatin1Char('x'));
    ComPtr<ITrack> music = engine.addTrack(false, NLE_TRACK_AUDIO, 3);
    // The long text goes in as the name, the path and the relative path, a third of the limit
    // each. Together they come within two bytes of the limit at least, and the rest of the project
    // takes the file over it.
    engine.addClip(music.get(), NLE_CLIP_AUDIO, makeResource(NLE_RESOURCE_AUDIO, "/media/" + huge, 10'000, huge).get(),
                   0);
    EXPECT_EQ(saveProgram(engine.program.get(), path), NLE_TOO_LARGE);
    // Compares with the bytes of the earlier save: the refusal has to come before the existing
    // file is touched.
    EXPECT_EQ(readFile(path), bytes);
    // The array still holds the earlier project when the call is made. It is emptied on refusal,
    // so a caller that overlooks the result cannot take old bytes for new ones.
    EXPECT_EQ(serialize->SaveToBytes(&bytes), NLE_TOO_LARGE);
    EXPECT_TRUE(bytes.isEmpty());
}

TEST_F(ProjectFile, LoadRaisesOneMissingFileEventPerMissingMediaFile)
{
    Engine engine;
    ComPtr<ITrack> main = engine.addTrack(true, NLE_TRACK_VIDEO, 0);
    ComPtr<ITrack> music = engine.addTrack(false, NLE_TRACK_AUDIO, 3);
    const QString present = makeMediaFile(folder, "present.mov");
    const QString gone = folder + QString::fromUtf8("/gone \u00e9\xF0\x9F\x8E\xAC.mov");
    const QString goneSong = folder + "/gone.mp3";
    const auto kept = makeResource(NLE_RESOURCE_VIDEO, present);
    const auto lost = makeResource(NLE_RESOURCE_VIDEO, gone);
    const auto lostTwin = makeResource(NLE_RESOURCE_VIDEO, gone);  // another resource, same file
    const auto lostSong = makeResource(NLE_RESOURCE_AUDIO, goneSong);
    // Its path names no existing file either, but a transition is not media, so no event may come
    // for it.
    const auto library = makeCom<engine::MediaResource>(
        engine::MediaResource::Description{NLE_RESOURCE_TRANSITION, "Wipe", folder + "/not-a-media-file", "wipe", 0});
    engine.addClip(main.get(), NLE_CLIP_VIDEO, kept.get(), 0);
    // The missing movie is used by three clips through two resources, yet one event is expected:
    // reports are counted by path, not by clip or resource.
    engine.addClip(main.get(), NLE_CLIP_VIDEO, lost.get(), 10'000);
    engine.addClip(main.get(), NLE_CLIP_VIDEO, lost.get(), 20'000);
    engine.addClip(main.get(), NLE_CLIP_VIDEO, lostTwin.get(), 30'000);
    engine.addClip(main.get(), NLE_CLIP_TRANSITION, library.get(), 8000);
    engine.addClip(music.get(), NLE_CLIP_AUDIO, lostSong.get(), 0);
    const QString path = folder + "/project.nle";
    ASSERT_EQ(saveProgram(engine.program.get(), path), NLE_OK);

    Engine reader;
    QStringList reported;
    IUnknown* sender = nullptr;
    // new gives the object its first reference, and adopt takes that one over without adding
    // another, which would leave the listener alive for good.
    auto listener = ComPtr<EventWapper>::adopt(new EventWapper([&](IUnknown* from, const NLEEvent* event) {
        EXPECT_EQ(event->kind, NLE_EVENT_MEDIA_FILE_MISSING);
        reported << stringWithWCharString(event->path);
        sender = from;
        return 0;
    }));
    ASSERT_EQ(reader.service->RegisterEventListener(listener.get()), NLE_OK);
    ASSERT_EQ(reader.service->RegisterEventListener(listener.get()), NLE_OK);  // kept once
    ASSERT_EQ(loadProgram(reader.program.get(), path), NLE_OK);
    // The order is part of the check: the movie from the video track comes before the song from
    // the audio track. A listener registered twice would have doubled the entries.
    EXPECT_EQ(reported, (QStringList{gone, goneSong}));
    // Compared as IUnknown pointers: the event names the program as its sender, although the
    // listener was registered with the service.
    EXPECT_EQ(sender, static_cast<IUnknown*>(reader.program.get()));

    // The clips of missing files are kept with their paths, so a save loses nothing.
    EXPECT_EQ(dumpProgram(reader.program.get()), dumpProgram(engine.program.get()));
}

TEST_F(ProjectFile, AProjectFolderMovedWithItsMediaStillFindsThem)
{
    // trip/media holds the media, trip/project/project.nle the project; trip moves away whole.
    const QString trip = folder + "/trip";
    const QString clip = makeMediaFile(trip + "/media", "clip \u00e9.mov");
    const QString song = makeMediaFile(trip + "/media", "song.mp3");
    // Its relative path from trip/project is ../../outside.png. Once trip is in elsewhere, that
    // leads to elsewhere/outside.png, where nothing is, so the load has to fall back on the full
    // path.
    const QString outside = makeMediaFile(folder, "outside.png");  // stays where it is
    Engine engine;
    ComPtr<ITrack> main = engine.addTrack(true, NLE_TRACK_VIDEO, 0);
    ComPtr<ITrack> music = engine.addTrack(false, NLE_TRACK_AUDIO, 3);
    engine.addClip(main.get(), NLE_CLIP_VIDEO, makeResource(NLE_RESOURCE_VIDEO, clip).get(), 0);
    engine.addClip(main.get(), NLE_CLIP_IMAGE, makeResource(NLE_RESOURCE_IMAGE, outside).get(), 10'000);
    engine.addClip(music.get(), NLE_CLIP_AUDIO, makeResource(NLE_RESOURCE_AUDIO, song).get(), 0);
    const QString project = trip + "/project/project.nle";
    ASSERT_TRUE(QDir().mkpath(trip + "/project"));
    // Has to be set before the save, since the relative paths in the file start from the folder of
    // this document.
    ASSERT_EQ(setDocmentPath(getWCharString(project).c_str()), NLE_OK);
    ASSERT_EQ(saveProgram(engine.program.get(), project), NLE_OK);
    // From trip/project it is one step up and then down into media. This stays true wherever trip
    // goes, because both folders move together.
    EXPECT_TRUE(readFile(project).contains("relative-path=\"../media/song.mp3\""));

    const QString moved = folder + "/elsewhere/trip";
    // A rename does not make the parent of its target, so elsewhere has to exist first.
    ASSERT_TRUE(QDir().mkpath(folder + "/elsewhere"));
    ASSERT_TRUE(QDir().rename(trip, moved));
    Engine reader;
    QStringList missing;
    auto listener = ComPtr<EventWapper>::adopt(new EventWapper([&](IUnknown*, const NLEEvent* event) {
        missing << stringWithWCharString(event->path);
        return 0;
    }));
    reader.service->RegisterEventListener(listener.get());
    ASSERT_EQ(loadProgram(reader.program.get(), moved + "/project/project.nle"), NLE_OK);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(' ').toStdString();
    const QStringList lines = dumpProgram(reader.program.get());
    // The space after the path ends the match, so a longer path that merely starts the same does
    // not count. The two inside trip must appear at their new place and the outer one at its old
    // place.
    for (const QString& path : {moved + "/media/clip \u00e9.mov", moved + "/media/song.mp3", outside})
        EXPECT_EQ(lines.filter("path=" + path + " ").size(), 1) << path.toStdString();

    // Gone from both places: reported by the path it was saved with.
    ASSERT_TRUE(QFile::remove(moved + "/media/song.mp3"));
    Engine again;
    // The same listener serves the second engine. Its list was found empty above, so whatever it
    // holds below came from this load.
    again.service->RegisterEventListener(listener.get());
    ASSERT_EQ(loadProgram(again.program.get(), moved + "/project/project.nle"), NLE_OK);
    // Expects the path under the old trip folder and not the moved one: the full path in the file
    // is the name by which the user last knew it.
    EXPECT_EQ(missing, QStringList{song});
}

TEST_F(ProjectFile, RelativePathsAreWrittenForWhereTheDocumentWillLive)
{
    const QString media = makeMediaFile(folder + "/media", "clip.mov");
    Engine engine;
    ComPtr<ITrack> main = engine.addTrack(true, NLE_TRACK_VIDEO, 0);
    engine.addClip(main.get(), NLE_CLIP_VIDEO, makeResource(NLE_RESOURCE_VIDEO, media).get(), 0);
    // Saved into a scratch folder first, to be moved to documents/trip later.
    ASSERT_EQ(setDocmentPath(getWCharString(folder + "/documents/trip/project.nle").c_str()), NLE_OK);
    // The document will live in documents/trip, two steps below the common folder, hence
    // ../../media/clip.mov. Reckoned from the scratch file it would be media/clip.mov. The test
    // does not create documents/trip, so the path has to follow from the names alone.
    const QString scratch = folder + "/scratch.nle";
    ASSERT_EQ(saveProgram(engine.program.get(), scratch), NLE_OK);
    EXPECT_TRUE(readFile(scratch).contains("relative-path=\"../../media/clip.mov\""));
}

TEST_F(ProjectFile, APropertyIsReadFromAFileWithoutLoadingIt)
{
    Engine source;
    buildRichProject(source, folder);
    const QString path = folder + "/project.nle";
    ASSERT_EQ(saveProgram(source.program.get(), path), NLE_OK);
    const QByteArray text = readFile(path);

    Engine engine;
    // Differs from the 3 in the file, so an answer taken from the open program would show, and so
    // would a read that overwrote the program.
    engine.program->SetIntProperty(L"ProjectVersion", 5);
    const QStringList before = dumpProgram(engine.program.get());
    const ComPtr<ISerialize> serialize = engine.program.as<ISerialize>();
    // The wide string made here is a temporary; it lives until the call returns, so the pointer in
    // the request is good for exactly that long.
    const auto property = [&](const QString& file, const wchar_t* name, int32_t* value) {
        return serialize->GetFileIntProperty({.path = getWCharString(file).c_str(), .name = name}, value);
    };
    int32_t value = -1;
    EXPECT_EQ(property(path, L"Other", &value), NLE_OK);
    EXPECT_EQ(value, -7);
    // A name that the file lacks is no damage, so it has a result of its own, and the value is set
    // to 0 instead of keeping the -7 from the read before.
    EXPECT_EQ(property(path, L"Missing", &value), NLE_NOT_FOUND);
    EXPECT_EQ(value, 0);

    const QString other = folder + "/other.nle";
    // Cuts the file just before the resources. The read must stop once it has the properties, or
    // it would run into the missing rest.
    ASSERT_TRUE(testsupport::writeFile(other, text.left(text.indexOf("<resources>"))));
    EXPECT_EQ(property(other, L"ProjectVersion", &value), NLE_OK) << "damage after the properties is not seen";
    EXPECT_EQ(value, 3);
    // The search text is 10 characters long, so the file ends two characters into the first
    // attribute, before a property is complete.
    ASSERT_TRUE(testsupport::writeFile(other, text.left(text.indexOf("<property ") + 12)));
    EXPECT_EQ(property(other, L"ProjectVersion", &value), NLE_FORMAT_ERROR);
    // Matches the project's version and not the XML declaration, which reads version="1.0" and so
    // has no quote after the 1.
    ASSERT_TRUE(testsupport::writeFile(other, QByteArray(text).replace("version=\"1\"", "version=\"2\"")));
    EXPECT_EQ(property(other, L"ProjectVersion", &value), NLE_VERSION_ERROR);
    ASSERT_TRUE(testsupport::writeFile(other, QByteArray()));
    EXPECT_EQ(property(other, L"ProjectVersion", &value), NLE_FORMAT_ERROR);
    EXPECT_EQ(property(folder + "/none.nle", L"ProjectVersion", &value), NLE_FILE_ERROR);
    EXPECT_EQ(property(path, nullptr, &value), NLE_INVALID_ARG);
    // Neither the good reads nor the failed ones may have changed the open program.
    EXPECT_EQ(dumpProgram(engine.program.get()), before);
}

TEST_F(ProjectFile, ResolverRecreatesResourcesAndAPlaceholderStandsInWhenItCannot)
{
    Engine engine;
    ComPtr<ITrack> main = engine.addTrack(true, NLE_TRACK_VIDEO, 0);
    const auto movie = makeResource(NLE_RESOURCE_VIDEO, makeMediaFile(folder, "movie.mov"), 8000, "Movie");
    const auto wipe = makeCom<engine::MediaResource>(
        engine::MediaResource::Description{NLE_RESOURCE_TRANSITION, "Wipe", QString(), "transitions/wipe", 0});
    engine.addClip(main.get(), NLE_CLIP_VIDEO, movie.get(), 0);
    engine.addClip(main.get(), NLE_CLIP_TRANSITION, wipe.get(), 6000);
    const QString path = folder + "/project.nle";
    ASSERT_EQ(saveProgram(engine.program.get(), path), NLE_OK);

    RecordingResolver resolver;  // outlives the reader, which releases it
    Engine reader;
    reader.service->SetResourceResolver(&resolver);
    ASSERT_EQ(loadProgram(reader.program.get(), path), NLE_OK);
    // The resolver is asked for the movie too, which has no identifier, and before the transition.
    // Its refusal must not fail the load.
    EXPECT_EQ(resolver.asked, (QStringList{QString(), "transitions/wipe"}));
    const QStringList lines = dumpProgram(reader.program.get());
    // The transition comes from the resolver, under the library's name. The movie was refused, so
    // it is rebuilt with the name and path saved in the file.
    EXPECT_TRUE(lines.filter("name=Library wipe").size() == 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("name=Movie path=%1").arg(folder + "/movie.mov")).size() == 1);
}

TEST_F(ProjectFile, DamagedFilesAreRefusedAndLeaveTheProgramAsItWas)
{
    Engine source;
    buildRichProject(source, folder);
    const QString good = folder + "/good.nle";
    ASSERT_EQ(saveProgram(source.program.get(), good), NLE_OK);
    const QByteArray text = readFile(good);

    // Replaces each occurrence of the text. The check matters: if the file format changed and the
    // text were no longer found, the entry would test an undamaged file.
    const auto replaced = [&text](const char* from, const char* to) {
        QByteArray copy = text;
        EXPECT_TRUE(copy.contains(from)) << from;
        return copy.replace(from, to);
    };
    // name appears in a failure message, as the loop below runs many cases through one check.
    struct Damage {
        const char* name;
        QByteArray bytes;
        int32_t result;
    };
    // Most entries change one spot of a good file, so the refusal has one cause. A newer version
    // has its own result, as such a file is not broken. In hugeTime the number is beyond the
    // largest 64-bit integer, about 9.2 * 10^18, so it must be refused and not wrapped or cut. In
    // badBase64 the added ! is no Base64 character.
    std::vector<Damage> damages = {
        {"empty", QByteArray(), NLE_FORMAT_ERROR},
        {"notXml", "this is not a project", NLE_FORMAT_ERROR},
        {"binary", QByteArray("\x00\x01\x02\xff\xfe", 5), NLE_FORMAT_ERROR},
        {"otherRoot", "<?xml version=\"1.0\"?><plist version=\"1\"/>", NLE_FORMAT_ERROR},
        {"newerVersion", replaced("<nle-project version=\"1\"", "<nle-project version=\"2\""), NLE_VERSION_ERROR},
        {"noVersion", replaced("<nle-project version=\"1\"", "<nle-project"), NLE_FORMAT_ERROR},
        {"unknownClipKind", replaced("<clip kind=\"3\"", "<clip kind=\"99\""), NLE_FORMAT_ERROR},
        {"negativePosition", replaced("position=\"24000\"", "position=\"-40\""), NLE_FORMAT_ERROR},
        {"hugeTime", replaced("position=\"24000\"", "position=\"99999999999999999999\""), NLE_FORMAT_ERROR},
        {"zeroSpeed", replaced("speed=\"1\"", "speed=\"0\""), NLE_FORMAT_ERROR},
        {"nanSpeed", replaced("speed=\"1\"", "speed=\"nan\""), NLE_FORMAT_ERROR},
        {"commaSpeed", replaced("speed=\"1\"", "speed=\"1,5\""), NLE_FORMAT_ERROR},
        {"unknownResource", replaced("resource=\"r2\"", "resource=\"r99\""), NLE_FORMAT_ERROR},
        {"twiceTheSameResourceId", replaced("id=\"r2\"", "id=\"r1\""), NLE_FORMAT_ERROR},
        {"twoVideoGroups", replaced("group=\"audio\"", "group=\"video\""), NLE_FORMAT_ERROR},
        {"badTrackKind", replaced("<track kind=\"4\"", "<track kind=\"5\""), NLE_FORMAT_ERROR},
        {"badInt", replaced("type=\"int\" value=\"-12\"", "type=\"int\" value=\"twelve\""), NLE_FORMAT_ERROR},
        {"badBase64", replaced("type=\"bytes\" value=\"", "type=\"bytes\" value=\"!"), NLE_FORMAT_ERROR},
        {"unknownSettingType", replaced("type=\"bool\"", "type=\"date\""), NLE_FORMAT_ERROR},
        {"renderTooLarge", replaced("width=\"720\"", "width=\"100000\""), NLE_FORMAT_ERROR},
        {"unclosed", replaced("</nle-project>", ""), NLE_FORMAT_ERROR},
        {"garbageAfter", text + "<more/>", NLE_FORMAT_ERROR},
    };
    QByteArray deep = "<?xml version=\"1.0\"?><nle-project version=\"1\"><tracks group=\"video\">"
                      "<track kind=\"0\" level=\"0\" enabled=\"true\" thumbnail-width=\"64\" thumbnail-height=\"48\">"
                      "<clip kind=\"3\" position=\"0\" source-start=\"0\" source-end=\"5\" original-duration=\"5\""
                      " speed=\"1\" thumbnail-width=\"64\" thumbnail-height=\"48\"><setting key=\"k\" type=\"list\">";
    // The list opened above and these 40 make 41 open settings, closed by 41 end tags. The XML is
    // thus well formed, and the depth is left as the reason to refuse it; without a limit, a
    // recursive reader could exhaust the stack.
    deep += QByteArray("<setting type=\"list\">").repeated(40) + QByteArray("</setting>").repeated(41);
    deep += "</clip></track></tracks></nle-project>";
    damages.push_back({"nestedTooDeep", deep, NLE_FORMAT_ERROR});
    // The cuts are percentages of the length, so the file ends in different parts of the project,
    // the last one close to its end.
    for (int cut : {10, 25, 50, 75, 90, 99})
        damages.push_back({"truncated", text.left(text.size() * cut / 100), NLE_FORMAT_ERROR});

    // A full program, not an empty one, so that both a lost part and an added part would change
    // the dump.
    Engine target;
    buildRichProject(target, folder);
    const QStringList before = dumpProgram(target.program.get());
    // The dump shows the content; the revision would also betray a change that was made during the
    // load and then taken back.
    const uint64_t revision = dynamic_cast<engine::Program*>(target.program.get())->revision();
    // Counts events of whatever kind: a refused file must not report missing media or changes on
    // its way to failing.
    int events = 0;
    auto listener = ComPtr<EventWapper>::adopt(new EventWapper([&](IUnknown*, const NLEEvent*) {
        ++events;
        return 0;
    }));
    target.service->RegisterEventListener(listener.get());
    const QString path = folder + "/damaged.nle";
    // The same program goes through all the files in turn, so the checks after the loop cover each
    // of the failed loads.
    for (const Damage& damage : damages) {
        ASSERT_TRUE(testsupport::writeFile(path, damage.bytes));
        EXPECT_EQ(loadProgram(target.program.get(), path), damage.result) << damage.name;
    }
    EXPECT_EQ(dumpProgram(target.program.get()), before);
    EXPECT_EQ(dynamic_cast<engine::Program*>(target.program.get())->revision(), revision);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(loadProgram(target.program.get(), folder + "/no-such-file.nle"), NLE_FILE_ERROR);
}

TEST_F(ProjectFile, ASwitchedOffTrackOpensOn)
{
    // A track's switch is a viewing state (the title track is off while its editor is open),
    // not part of the project.
    Engine original;
    ComPtr<ITrack> titles = original.addTrack(true, NLE_TRACK_TITLE, 100);
    original.addClip(titles.get(), NLE_CLIP_TITLE, nullptr, 0);
    titles->SetEnabled(false);
    const QString path = folder + "/switched.nle";
    ASSERT_EQ(saveProgram(original.program.get(), path), NLE_OK);

    Engine reloaded;
    ASSERT_EQ(loadProgram(reloaded.program.get(), path), NLE_OK);
    // Switches the original back on before it is dumped, so that the two dumps are equal only if
    // the loaded track is on.
    titles->SetEnabled(true);
    EXPECT_EQ(dumpProgram(reloaded.program.get()), dumpProgram(original.program.get()));
}

TEST_F(ProjectFile, UnknownElementsOfThisVersionAreSkipped)
{
    // Unknown elements stand in three places: one with a child under the root, one among the
    // properties and one inside a clip. Known data follows the first, so skipping must end at the
    // matching end tag. The file has no video group and no resources, which a load accepts as
    // well.
    const QByteArray text =
        "<?xml version=\"1.0\"?><nle-project version=\"1\"><future a=\"1\"><deep/></future>"
        "<properties><property name=\"ProjectVersion\" value=\"3\"/><note/></properties>"
        "<tracks group=\"audio\"><track kind=\"1\" level=\"3\" enabled=\"true\" thumbnail-width=\"64\""
        " thumbnail-height=\"48\"><clip kind=\"1\" position=\"40\" source-start=\"0\" source-end=\"1000\""
        " original-duration=\"1000\" speed=\"1\" thumbnail-width=\"64\" thumbnail-height=\"48\"><later/>"
        "</clip></track></tracks></nle-project>";
    const QString path = folder + "/future.nle";
    ASSERT_TRUE(testsupport::writeFile(path, text));
    Engine engine;
    ASSERT_EQ(loadProgram(engine.program.get(), path), NLE_OK);
    int32_t version = 0;
    engine.program->GetIntProperty(L"ProjectVersion", &version);
    EXPECT_EQ(version, 3);
    ComPtr<ITrackGroup> audio;
    engine.program->GetAudioTrackGroup(audio.put());
    ComPtr<ITrack> track;
    ASSERT_EQ(audio->GetTrack(0, track.put()), NLE_OK);
    // The clip holds the unknown element, and skipping that must not drop the clip around it.
    int32_t clips = 0;
    track->GetClipCount(&clips);
    EXPECT_EQ(clips, 1);
}

TEST_F(ProjectFile, NumbersAreWrittenAndReadTheSameUnderADecimalCommaLocale)
{
    Engine original;
    buildRichProject(original, folder);
    const QString path = folder + "/german.nle";
    {
        // The comma applies within this block, so the save, the check of the text and the first
        // load all run under it.
        testsupport::GermanNumbers german;
        ASSERT_TRUE(german.active) << "no German locale could be built (localedef and the locale sources are needed)";
        char formatted[16];
        // Proves that the locale is in force: the C library itself must print 1.5 as 1,5. Without
        // this the test would pass under a locale with a point and show nothing.
        std::snprintf(formatted, sizeof formatted, "%.1f", 1.5);
        ASSERT_STREQ(formatted, "1,5");

        ASSERT_EQ(saveProgram(original.program.get(), path), NLE_OK);
        const QByteArray saved = readFile(path);
        // 2/3 and 0.1 + 0.2 from the rich project, written with a point and 17 significant digits,
        // which is enough to bring back the same double.
        EXPECT_TRUE(saved.contains("speed=\"0.66666666666666663\"")) << saved.toStdString();
        EXPECT_TRUE(saved.contains("value=\"0.30000000000000004\""));
        EXPECT_FALSE(saved.contains("0,3"));

        Engine reloaded;
        ASSERT_EQ(loadProgram(reloaded.program.get(), path), NLE_OK);
        EXPECT_EQ(dumpProgram(reloaded.program.get()), dumpProgram(original.program.get()));
    }
    // Reads the same file after the block has ended, so a file saved under one locale opens the
    // same under another.
    Engine underC;
    ASSERT_EQ(loadProgram(underC.program.get(), path), NLE_OK);
    EXPECT_EQ(dumpProgram(underC.program.get()), dumpProgram(original.program.get()));
}
