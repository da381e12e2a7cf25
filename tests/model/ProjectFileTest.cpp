// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditFixture.h"

#include "engine/EngineFactories.h"
#include "engine/program/EventWapper.h"
#include "engine/interfaces/ISerialize.h"
#include "engine/program/MediaResource.h"
#include "engine/com/WideString.h"
#include "model/core/GlobalKeys.h"
#include "model/core/MultiMediaSetup.h"
#include "model/project/ProjectFile.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <future>
#include <memory>
#include <optional>

#include <sys/stat.h>

namespace {

// Gives an empty array both for an empty file and for one that cannot be opened, so the result
// does not tell the two apart.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int32_t programProperty(const wchar_t* name)
{
    // Starts at -1, which is neither of the project types 0 and 1 that the tests expect, so a
    // value that GetIntProperty does not write fails the comparison.
    int32_t value = -1;
    CommonTimeline::defaultCommonTimeline().program()->GetIntProperty(name, &value);
    return value;
}

// A project file as an older version of the editor wrote it, built straight in an engine of
// its own: only the tracks it is given, and "ProjectVersion" only when set.
class OldProject {
public:
    // The program comes from this service, and addTrack() and addClip() work on the same pair, so
    // nothing built here enters the project that timeline() has open.
    OldProject()
    {
        CreateServiceInstance(_service.put());
        _service->GetProgram(_program.put());
    }

    // Group and kind are given separately, so a test can put a track where the editor does not
    // look for it, such as an NLE_TRACK_AUDIO track in the video group. The returned track is what
    // addClip() takes.
    ComPtr<ITrack> addTrack(bool video, int32_t kind, int32_t level)
    {
        ComPtr<ITrackGroup> group;
        video ? _program->GetVideoTrackGroup(group.put()) : _program->GetAudioTrackGroup(group.put());
        ComPtr<ITrack> track;
        _service->CreateTrack({kind, level, 64, 48}, track.put());
        group->AddTrack(track.get());
        return track;
    }

    // A clip of `kind` from `start` to `end` ms; sound clips over a stand-in song.
    void addClip(ITrack* track, int32_t kind, int64_t start, int64_t end)
    {
        // Stays null for the kinds other than sound; CreateClip then gets a null resource.
        ComPtr<INLEResource> song;
        if (kind == NLE_CLIP_AUDIO) {
            song = makeCom<engine::MediaResource>(
                engine::MediaResource::Description{NLE_RESOURCE_AUDIO, "song", "/media/song.mp3", {}, 60'000});
        }
        ComPtr<IClip> clip;
        _service->CreateClip({kind, song.get()}, clip.put());
        // The end is a time within the source, not on the track: a clip from 2000 to 5000 gets the
        // source end 3000 and goes in at 2000. Overlapping clips are kept as given, which the
        // tests of older projects rely on.
        clip->SetSourceEnd(end - start);
        track->AddClip(clip.get(), start);
    }

    // Without this call the file carries no ProjectVersion at all, and the load then treats it as
    // an older project.
    void setVersion(int32_t version) { _program->SetIntProperty(L"ProjectVersion", version); }

    // Goes through the engine's ISerialize and not through timeline().saveToFile(), so the
    // editor's own save adds nothing to the file. The temporary wide string lives until the whole
    // expression is done, hence past the call to Save.
    void save(const QString& path) { EXPECT_EQ(_program.as<ISerialize>()->Save(getWCharString(path).c_str()), NLE_OK); }

private:
    // Declared before _program, so it is released after it: members go in reverse order.
    ComPtr<INLEService> _service;
    ComPtr<IProgram> _program;
};

// Adds to EditFixture a scratch folder, a ready-made project and snapshots that show whether a
// save, a load or a refused file changed the project.
class ProjectFileTest : public EditFixture {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        // The folder is named after the running test, so that the tests of this suite do not meet
        // each other's files.
        folder = testsupport::makeScratchFolder(
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }

    // A small project: a video clip with a transition into an image, a title, a song and an
    // overlay.
    static void fillProject()
    {
        // The movie runs from 0 to 5000. The 1000 ms transition overlaps it with the image, which
        // the saved file therefore holds at 4000 although it is placed at 5000; the tests with
        // damaged files rewrite that position.
        giveTransition(*std::static_pointer_cast<VideoClip>(place(ClipType::Video, 5000)), 1000);
        place(ClipType::Image, 3000, 5000);
        place(ClipType::Title, 2000, 1000);
        place(ClipType::Music, 9000, 0);
        place(ClipType::PIPImage, 2000, 3000);
        timeline().autoAdjustPIPTracks();
    }

    // The saved project and the model's tracks, to compare a project before and after.
    struct Snapshot {
        // Covers what the track lines leave out, such as the properties of the program.
        QByteArray saved;
        std::string tracks;
    };
    static Snapshot snapshot()
    {
        // One line for each track, in the order of allTrack(): stored type, level and clip spans.
        // A track without clips ends after the colon and the space, so the empty title track reads
        // "3@100: ".
        std::string tracks;
        for (const std::shared_ptr<CommonTrack>& track : timeline().allTrack())
            tracks += std::to_string(toStored(track->trackType())) + "@" + std::to_string(track->level()) + ": "
                      + spans(*track) + "\n";
        return {SavedProject(timeline()).text(), tracks};
    }

    // A clip of `clipKind` over `resource` on the track for `clipType`, at `position`.
    static void placeOver(ClipType clipType, int32_t clipKind, const ComPtr<INLEResource>& resource,
                          int64_t position = 0)
    {
        // The engine clip is made first and the track wraps it in a model clip, which addClip()
        // then places. This lets a test choose the resource. The kind has to suit the track:
        // NLE_CLIP_AUDIO for Music and Audio, NLE_CLIP_PIP_VIDEO for PIPVideo.
        ComPtr<IClip> engineClip;
        timeline().service()->CreateClip({clipKind, resource.get()}, engineClip.put());
        const std::shared_ptr<CommonClip> clip = trackFor(clipType)->createAutoreleaseClipWithPointer(engineClip.get());
        EXPECT_TRUE(trackFor(clipType)->addClip(clip, position));
    }

    QString folder;
};

TEST_F(ProjectFileTest, AFourByThreeProjectComesBackAsItWasSaved)
{
    // The argument is the project type. It has to arrive in two places, curProjectType() and the
    // program's "ProjectType" property, and both are checked again after the load.
    ASSERT_TRUE(timeline().clearTimeline(1));
    EXPECT_EQ(programProperty(L"ProjectType"), 1) << "the renderer takes the shape from the program";
    fillProject();
    const Snapshot before = snapshot();
    const QString document = folder + "/Trip.dvproj";
    // The folder exists before the save, so saveToFile() writes project.xml into it. A path that
    // names no folder, as in the next test, becomes the file itself.
    ASSERT_TRUE(QDir().mkpath(document));
    ASSERT_TRUE(timeline().saveToFile(document)) << timeline().lastProjectFileError().toStdString();
    EXPECT_TRUE(timeline().lastProjectFileError().isEmpty());
    // Exactly one file: the save leaves nothing temporary beside the document.
    EXPECT_EQ(QDir(document).entryList(QDir::Files), QStringList{ProjectFile::kDocumentFileName});
    const QByteArray file = readFile(document + "/project.xml");
    EXPECT_TRUE(file.contains("<property name=\"ProjectType\" value=\"1\"/>"));
    EXPECT_TRUE(file.contains("<property name=\"ProjectVersion\" value=\"3\"/>"));

    // Switches to type 0 first, so that the type 1 seen after the load can come from the file
    // alone.
    ASSERT_TRUE(timeline().clearTimeline(0));
    EXPECT_EQ(timeline().curProjectType(), 0);
    ASSERT_TRUE(timeline().loadFromFile(document)) << timeline().lastProjectFileError().toStdString();
    EXPECT_EQ(timeline().curProjectType(), 1);
    EXPECT_EQ(programProperty(L"ProjectType"), 1);
    const Snapshot after = snapshot();
    EXPECT_EQ(after.tracks, before.tracks);
    EXPECT_EQ(after.saved, before.saved);
    expectConsistent();
}

TEST_F(ProjectFileTest, ABareProjectFileIsSavedAndLoadedAsWell)
{
    fillProject();
    const Snapshot before = snapshot();
    const QString file = folder + "/trip.xml";
    ASSERT_TRUE(timeline().saveToFile(file));
    ASSERT_TRUE(timeline().clearTimeline(0));
    ASSERT_TRUE(timeline().loadFromFile(file));
    EXPECT_EQ(snapshot().tracks, before.tracks);
    EXPECT_EQ(timeline().curProjectType(), 0);
}

TEST_F(ProjectFileTest, ALoadStartsAFreshUndoHistoryAndPostsNoChange)
{
    fillProject();
    const QString file = folder + "/trip.xml";
    ASSERT_TRUE(timeline().saveToFile(file));
    // There has to be a history to lose, or the canUndo() check after the load would pass without
    // proving anything.
    ASSERT_TRUE(undoManager().canUndo());
    int posts = 0;
    // The observer is registered under this object, which lets it be removed on its own
    // afterwards. The lambda writes to posts by reference, so it must not be called once this test
    // has ended.
    QObject context;
    platform::NotificationCenter::defaultCenter().addObserver(
        ProjectContentDidChangedNotification, {}, [&](const platform::Notification&) { ++posts; }, &context);
    ASSERT_TRUE(timeline().loadFromFile(file));
    // Removed before the edits further down, so that posts counts the load alone.
    platform::NotificationCenter::defaultCenter().removeObserversOf(&context);
    EXPECT_EQ(posts, 0);
    ASSERT_NE(commonUndoManager(), nullptr);
    EXPECT_FALSE(undoManager().canUndo());
    EXPECT_FALSE(undoManager().canRedo());

    // Edits after the load are recorded on the new manager.
    const Snapshot loaded = snapshot();
    place(ClipType::Effect, 1000, 0);
    ASSERT_TRUE(undoManager().canUndo());
    undoManager().undo();
    // One undo brings back the very text of the loaded project, so the placing was a single step
    // on top of it.
    EXPECT_EQ(snapshot().saved, loaded.saved);
}

TEST_F(ProjectFileTest, ANewProjectIsCleanAndEmptyWhateverCameBefore)
{
    ASSERT_TRUE(timeline().clearTimeline(1));
    const Snapshot empty = snapshot();
    // The tracks of an empty project as type@level, with no spans after the colon. Type 3 at level
    // 100 is the title track.
    EXPECT_EQ(empty.tracks, "0@0: \n1@1: \n2@2: \n3@100: \n4@1: \n5@2: \n6@3: \n");

    fillProject();
    place(ClipType::PIPVideo, 1000, 0);
    timeline().autoAdjustPIPTracks();
    // Something for the new project to drop besides clips and undo history: the list of missing
    // files has to be empty afterwards.
    timeline().setMissFiles({QStringLiteral("/gone.mov")});
    ASSERT_TRUE(timeline().clearTimeline(1));
    // Compared with the text of the first empty project, so a leftover of the earlier clips, such
    // as an additional overlay track, would show.
    EXPECT_EQ(snapshot().saved, empty.saved);
    EXPECT_EQ(snapshot().tracks, empty.tracks);
    EXPECT_TRUE(timeline().missFiles().isEmpty());
    EXPECT_FALSE(undoManager().canUndo());
    EXPECT_EQ(timeline().curProjectType(), 1);

    ASSERT_TRUE(timeline().clearTimeline(0));
    EXPECT_EQ(timeline().curProjectType(), 0);
    EXPECT_EQ(programProperty(L"ProjectType"), 0);
}

TEST_F(ProjectFileTest, AFailedSaveSaysWhyAndChangesNothing)
{
    fillProject();
    const Snapshot before = snapshot();
    // The parent folders do not exist, and the save must fail without creating them, which the
    // last check of this test confirms.
    EXPECT_FALSE(timeline().saveToFile(folder + "/no/such/folder/trip.xml"));
    EXPECT_TRUE(timeline().lastProjectFileError().contains("could not be saved"))
        << timeline().lastProjectFileError().toStdString();
    EXPECT_EQ(snapshot().tracks, before.tracks);
    EXPECT_TRUE(undoManager().canUndo());
    EXPECT_FALSE(QDir(folder + "/no").exists());
}

// An older project: a title track at level 5 (unless left out) with two overlapping titles, a
// song on the old audio track (level 1) and two overlapping effects.
void writeOldProject(const QString& path, std::optional<int32_t> version, bool titles = true)
{
    OldProject old;
    old.addTrack(true, NLE_TRACK_VIDEO, 0);
    const ComPtr<ITrack> effects = old.addTrack(true, NLE_TRACK_EFFECT, 1);
    old.addClip(effects.get(), NLE_CLIP_EFFECT, 0, 3000);
    // Overlaps the first effect by 1000 ms on purpose: whether the overlap survives the load tells
    // an upgraded project from one left as stored.
    old.addClip(effects.get(), NLE_CLIP_EFFECT, 2000, 5000);
    if (titles) {
        const ComPtr<ITrack> titleTrack = old.addTrack(true, NLE_TRACK_TITLE, 5);
        old.addClip(titleTrack.get(), NLE_CLIP_TITLE, 0, 6000);
        old.addClip(titleTrack.get(), NLE_CLIP_TITLE, 4000, 9000);
    }
    old.addTrack(false, NLE_TRACK_AUDIO, 0);
    const ComPtr<ITrack> audio = old.addTrack(false, NLE_TRACK_AUDIO, 1);
    // Level 1 is read by version: in an older project this song ends up on the Music track, in a
    // version 3 project on the Audio track.
    old.addClip(audio.get(), NLE_CLIP_AUDIO, 1000, 8000);
    if (version)
        old.setVersion(*version);
    old.save(path);
}

// A version-3 project is left as stored; one whose titles lie on a level-5 track, where only an
// older version put them, is refused: the editor would not show them.
TEST_F(ProjectFileTest, AnOlderProjectIsUpgradedAndAVersionThreeOneIsLeftAsStored)
{
    struct Case {
        const char* name;
        std::optional<int32_t> version;
        bool upgraded;
    };
    for (const Case& c : {Case{"no version", std::nullopt, true}, Case{"version 0", 0, true},
                          Case{"version 2", 2, true}, Case{"version 3", 3, false}}) {
        SCOPED_TRACE(c.name);
        const QString path = folder + "/old.xml";
        writeOldProject(path, c.version);
        // The version 3 case loads two files: first the one with titles at level 5, which is
        // refused, then the same project written again without titles, to see what a load leaves
        // alone.
        if (!c.upgraded) {
            EXPECT_FALSE(timeline().loadFromFile(path));
            EXPECT_TRUE(timeline().lastProjectFileError().contains("a track of kind 3 at level 5"))
                << timeline().lastProjectFileError().toStdString();
            expectConsistent();
            writeOldProject(path, c.version, false);
        }
        ASSERT_TRUE(timeline().loadFromFile(path)) << timeline().lastProjectFileError().toStdString();
        if (c.upgraded) {
            // The upgrade ends the earlier clip where the next one starts: the title 0-6000
            // becomes 0-4000 and the effect 0-3000 becomes 0-2000. The later clips keep their
            // place and length.
            EXPECT_EQ(spans(TrackType::Title), "0-4000 4000-9000");
            EXPECT_EQ(track(TrackType::Title)->level(), 100);
            EXPECT_EQ(spans(TrackType::Effect), "0-2000 2000-5000");
            EXPECT_EQ(spans(TrackType::Audio), "");
            EXPECT_EQ(spans(TrackType::Music), "1000-8000");
        } else {
            // Empty because this file was written without titles. The effects still overlap, and
            // the song stays at its stored level.
            EXPECT_EQ(spans(TrackType::Title), "");
            EXPECT_EQ(spans(TrackType::Effect), "0-3000 2000-5000");
            EXPECT_EQ(spans(TrackType::Audio), "1000-8000");
            EXPECT_EQ(spans(TrackType::Music), "");
        }
        // The engine's title tracks: the level-5 one is gone after the upgrade.
        std::vector<int32_t> titleLevels;
        // Asks the engine itself, since track() gives the one title track that the model works
        // with and would not show another beside it.
        for (const auto& [kind, level] : engineTracks(timeline().trackGroupWithType(TrackGroup::Video).get())) {
            if (kind == NLE_TRACK_TITLE)
                titleLevels.push_back(level);
        }
        // Holds for the version 3 case as well: its file has no title track, so the one at level
        // 100 comes from the load.
        EXPECT_EQ(titleLevels, std::vector<int32_t>{100});
    }
}

// A track the editor does not show (a kind in the other group, a level no track of the editor
// has, a second track in one's place) would keep its clips out of sight and save them again:
// the load refuses the file and says which track it is, with or without clips.
TEST_F(ProjectFileTest, AProjectWithATrackTheEditorDoesNotShowIsRefusedWithThatTrack)
{
    struct Case {
        const char* name;
        bool video;
        int32_t kind, level, clipKind;  // clipKind -1: no clip
    };
    const Case cases[] = {
        {"a sound track in the video group", true, NLE_TRACK_AUDIO, 4, NLE_CLIP_AUDIO},
        {"a sound track at level 4", false, NLE_TRACK_AUDIO, 4, NLE_CLIP_AUDIO},
        {"an empty sound track at level 9", false, NLE_TRACK_AUDIO, 9, -1},
        {"a second main track", true, NLE_TRACK_VIDEO, 0, NLE_CLIP_TITLE},
        {"an effect track at level 7", true, NLE_TRACK_EFFECT, 7, NLE_CLIP_EFFECT},
        {"a picture-in-picture track in the audio group", false, NLE_TRACK_PIP, 2, NLE_CLIP_TITLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These refusals leave an empty project, unlike those of damaged files, which leave the
        // open one alone. A filled project therefore has to be open before each load, or a length
        // of 0 would prove nothing.
        fillProject();
        OldProject file;
        // With the current version no upgrade steps in, so the odd track is judged as it is
        // stored.
        file.setVersion(ProjectFile::kProjectVersion);
        // A proper main track, so that the track added next is the odd one. In the case "a second
        // main track" it is the one whose place is already taken.
        file.addTrack(true, NLE_TRACK_VIDEO, 0);
        const ComPtr<ITrack> unknown = file.addTrack(c.video, c.kind, c.level);
        if (c.clipKind >= 0)
            file.addClip(unknown.get(), c.clipKind, 1000, 4000);
        const QString path = folder + "/unknown-track.xml";
        file.save(path);

        EXPECT_FALSE(timeline().loadFromFile(path));
        // The message has to give the group, kind and level as stored in the file, so that the
        // track can be found there.
        const QString expected = QStringLiteral("the %1 track group holds a track of kind %2 at level %3")
                                     .arg(c.video ? "video" : "audio")
                                     .arg(c.kind)
                                     .arg(c.level);
        EXPECT_TRUE(timeline().lastProjectFileError().contains(expected))
            << timeline().lastProjectFileError().toStdString();
        EXPECT_EQ(timeline().timelineLength(), 0) << "an empty project instead";
        expectConsistent();
    }
}

TEST_F(ProjectFileTest, TheTitleTrackAtLevelFiveMovesToLevelOneHundredWithItsTitlesInPlace)
{
    // No version is set, so the load takes the project for an older one. It holds a single track
    // and still has to open.
    OldProject old;
    const ComPtr<ITrack> titles = old.addTrack(true, NLE_TRACK_TITLE, 5);
    old.addClip(titles.get(), NLE_CLIP_TITLE, 1000, 3000);
    old.addClip(titles.get(), NLE_CLIP_TITLE, 7000, 8000);
    const QString path = folder + "/old.xml";
    old.save(path);
    ASSERT_TRUE(timeline().loadFromFile(path));
    EXPECT_EQ(track(TrackType::Title)->level(), 100);
    // The gap from 3000 to 7000 stays: the move changes the level of the track and not the
    // positions of its titles.
    EXPECT_EQ(spans(TrackType::Title), "1000-3000 7000-8000");
    for (const std::shared_ptr<CommonClip>& title : track(TrackType::Title)->getAllClips())
        EXPECT_EQ(title->clipType(), ClipType::Title);
}

TEST_F(ProjectFileTest, TitlesThatStartTogetherKeepAFrameEachAfterTheUpgrade)
{
    OldProject old;
    // The track is already at level 100, so the overlaps are what is left to mend.
    const ComPtr<ITrack> titles = old.addTrack(true, NLE_TRACK_TITLE, 100);
    old.addClip(titles.get(), NLE_CLIP_TITLE, 0, 6000);
    old.addClip(titles.get(), NLE_CLIP_TITLE, 0, 9000);
    old.addClip(titles.get(), NLE_CLIP_TITLE, 20, 3000);
    old.addClip(titles.get(), NLE_CLIP_TITLE, 5000, 5040);
    old.addClip(titles.get(), NLE_CLIP_TITLE, 5000, 7000);
    const QString path = folder + "/old.xml";
    old.save(path);
    ASSERT_TRUE(timeline().loadFromFile(path));
    // A title is not cut below one frame, here 40 ms, and one whose place is taken moves on. The
    // first two shrink to 0-40 and 40-80. The third, 2980 ms long from 20, moves to 80 and ends at
    // 3060. The last, 2000 ms long, moves from 5000 to 5040 and ends at 7040.
    EXPECT_EQ(spans(TrackType::Title), "0-40 40-80 80-3060 5000-5040 5040-7040");
    expectConsistent();
}

TEST_F(ProjectFileTest, AFileThatCannotBeOpenedSaysWhyAndLeavesTheProjectAsItWas)
{
    fillProject();
    // Serves twice: its text is the source of the broken variants, and at the end it shows that a
    // load still works after all the refusals.
    const QString good = folder + "/good.xml";
    ASSERT_TRUE(timeline().saveToFile(good));
    const QByteArray text = readFile(good);
    ASSERT_TRUE(QDir().mkpath(folder + "/empty.dvproj"));
    // Works on a copy, so text stays whole for the next variant. A pattern that does not occur
    // leaves the copy as it was; the file would then load and fail the check in the loop.
    const auto variant = [&text](const char* from, const char* to) { return QByteArray(text).replace(from, to); };

    struct BrokenFile {
        const char* name;
        std::optional<QByteArray> bytes;  // none: the path names `folder`/`name` as it is
        const char* error;
    };
    // Cut in half, the file is still recognised as a project and called damaged; cut to 60 bytes,
    // it is not recognised. The picture is given with its length, 16, because its bytes include
    // zeros, where a C string would end. The oversized file is a good project followed by spaces,
    // so its size is all that is wrong with it.
    const std::vector<BrokenFile> files = {
        {"missing.xml", std::nullopt, "does not exist"},
        {"empty.dvproj", std::nullopt, "holds no project"},
        {"empty.xml", QByteArray(), "is empty"},
        {"truncated.xml", text.left(text.size() / 2), "is damaged"},
        {"cut-in-the-header.xml", text.left(60), "is not a project file"},
        {"picture.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "is not a project file"},
        {"text.xml", "Dear diary,", "is not a project file"},
        {"other.xml", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>", "is not a project file"},
        {"newer-format.xml", variant("<nle-project version=\"1\"", "<nle-project version=\"2\""), "newer version"},
        {"newer-project.xml", variant("name=\"ProjectVersion\" value=\"3\"", "name=\"ProjectVersion\" value=\"4\""),
         "newer version"},
        {"pipe.xml", std::nullopt, "is neither a project file nor a project folder"},
        {"over-32-mb.xml", text + QByteArray(ProjectFile::kMaxFileBytes, ' '), "larger than 32 MB"},
    };
    // Opening a pipe for reading waits until someone writes to it. The load has to look at what
    // kind of file it is before opening it, or the test would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "/pipe.xml").constData(), 0600), 0);

    // The open project gets type 1 after good.xml was saved with type 0, so a type taken over from
    // one of the broken files would show.
    ASSERT_TRUE(timeline().clearTimeline(1));
    fillProject();
    timeline().setMissFiles({QStringLiteral("/earlier/import.mov")});
    const Snapshot before = snapshot();
    // A load that succeeds brings a new undo manager, so the same address after a refusal shows
    // that the old one is still in place.
    const TQCustomUndoManager* manager = commonUndoManager();
    for (const BrokenFile& file : files) {
        SCOPED_TRACE(file.name);
        const QString path = folder + "/" + file.name;
        if (file.bytes) {
            ASSERT_TRUE(testsupport::writeFile(path, *file.bytes));
        }
        EXPECT_FALSE(timeline().loadFromFile(path));
        EXPECT_TRUE(timeline().lastProjectFileError().contains(file.error))
            << timeline().lastProjectFileError().toStdString();
        EXPECT_TRUE(timeline().lastProjectFileError().contains(file.name));
        const Snapshot after = snapshot();
        EXPECT_EQ(after.tracks, before.tracks);
        EXPECT_EQ(after.saved, before.saved);
        EXPECT_EQ(timeline().curProjectType(), 1);
        EXPECT_EQ(timeline().missFiles(), QStringList{"/earlier/import.mov"});
        EXPECT_EQ(commonUndoManager(), manager);
        EXPECT_TRUE(undoManager().canUndo()) << "the undo history still fits the project";
    }
    // A load that works also clears the message that the last refusal left behind.
    ASSERT_TRUE(timeline().loadFromFile(good));
    EXPECT_TRUE(timeline().lastProjectFileError().isEmpty());
}

TEST_F(ProjectFileTest, AProjectWhoseMediaAreGoneOpensWithEachMissingFileListedOnce)
{
    // Two clips of one missing song through two resources, and a missing movie.
    placeOver(ClipType::Music, NLE_CLIP_AUDIO, media(NLE_RESOURCE_AUDIO, 4000, "song.mp3"));
    placeOver(ClipType::Audio, NLE_CLIP_AUDIO, media(NLE_RESOURCE_AUDIO, 4000, "song.mp3"));
    placeOver(ClipType::PIPVideo, NLE_CLIP_PIP_VIDEO, media(NLE_RESOURCE_VIDEO, 2000, "movie.mov"));
    const QString file = folder + "/trip.xml";
    ASSERT_TRUE(timeline().saveToFile(file));
    // A leftover from before the load. The list checked below does not hold it, so the load has to
    // start the list afresh.
    timeline().setMissFiles({QStringLiteral("/earlier/import.mov")});
    // A second sink hands every missing file to the project once more.
    const auto twice = ComPtr<EventWapper>::adopt(new EventWapper(&callback));
    timeline().service()->RegisterEventListener(twice.get());
    ASSERT_TRUE(timeline().loadFromFile(file)) << timeline().lastProjectFileError().toStdString();
    // The order counts too: the movie comes first, although the songs were placed before it.
    EXPECT_EQ(timeline().missFiles(), (QStringList{"/media/movie.mov", "/media/song.mp3"}));
    // Missing media do not stop the load: the clips keep their places and lengths.
    EXPECT_EQ(spans(TrackType::Music), "0-4000");
    EXPECT_EQ(spans(TrackType::Audio), "0-4000");
    EXPECT_EQ(spans(TrackType::PIP), "0-2000");
}

TEST_F(ProjectFileTest, ASaveThroughAScratchFolderRemembersTheDocumentAndNotTheScratch)
{
    // The scratch folder is gone once moved into place: remembering it filled the preferences
    // with a dead entry on every save.
    const QString document = folder + "/Trip.dvproj";
    // Two rounds, because the second one meets a document that is already in place and a path that
    // is already remembered.
    for (int save = 0; save < 2; ++save) {
        const QString scratch = folder + QStringLiteral("/.Trip.dvproj-saving-%1").arg(save);
        ASSERT_TRUE(QDir().mkpath(scratch));
        // Names the final place before the save, which writes to the scratch folder but has to
        // remember this path.
        timeline().setRealDocmentPath(document);
        ASSERT_TRUE(timeline().saveToFile(scratch));
        // QDir::rename() does not replace what is already there, so the document of the earlier
        // round has to go first. In the first round there is nothing to remove.
        QDir(document).removeRecursively();
        ASSERT_TRUE(QDir().rename(scratch, document));
    }
    const QStringList remembered = platform::UserDefaults::standardUserDefaults()
                                       .objectForKey(DefaultBookMarkKeyValue)
                                       .toMap()
                                       .keys()
                                       .filter(folder);  // earlier tests' saves are remembered too
    // The keys are the remembered paths. Joined into one string, a second entry or a scratch path
    // would break the comparison and appear in the failure message.
    EXPECT_EQ(remembered.join(QLatin1Char(' ')).toStdString(), document.toStdString());
}

TEST_F(ProjectFileTest, AProjectFolderMovedWithItsMediaStillOpens)
{
    // trip/ holds the media and the document; the save goes through a scratch folder that is
    // then moved into place, as the main window does.
    const QString trip = folder + "/trip";
    const QString mediaPath = trip + "/media/beach.mov";
    // The file has to exist, or it would count as missing after the load. Its content is no real
    // movie; the length of 8000 comes from the resource description.
    ASSERT_TRUE(testsupport::writeFile(mediaPath, "media"));
    const auto beach = makeCom<engine::MediaResource>(
        engine::MediaResource::Description{NLE_RESOURCE_VIDEO, "beach", mediaPath, {}, 8000});
    placeOver(ClipType::PIPVideo, NLE_CLIP_PIP_VIDEO, ComPtr<INLEResource>(beach), 1000);

    const QString scratch = folder + "/scratch";
    const QString document = trip + "/Trip.dvproj";
    ASSERT_TRUE(QDir().mkpath(scratch));
    // Seen from the document, the movie lies at ../media/beach.mov, and that still holds once
    // trip/ has moved. Seen from the scratch folder it would be ../trip/media/beach.mov, so the
    // save has to know the final place.
    timeline().setRealDocmentPath(document);
    ASSERT_TRUE(timeline().saveToFile(scratch));
    ASSERT_TRUE(QDir().rename(scratch, document));

    const QString moved = folder + "/elsewhere/trip";
    ASSERT_TRUE(QDir().mkpath(folder + "/elsewhere"));
    // From here on nothing is left at mediaPath, so going by the full path of the movie alone
    // would report it as missing.
    ASSERT_TRUE(QDir().rename(trip, moved));
    timeline().setMissFiles({});
    ASSERT_TRUE(timeline().loadFromFile(moved + "/Trip.dvproj")) << timeline().lastProjectFileError().toStdString();
    EXPECT_TRUE(timeline().missFiles().isEmpty()) << timeline().missFiles().join(' ').toStdString();
    // Placed at 1000 with a source of 8000 ms, hence the end at 9000.
    ASSERT_EQ(spans(TrackType::PIP), "1000-9000");
    ComPtr<INLEResource> resource;
    track(TrackType::PIP)->getAllClips().first()->clipPointerValue()->GetResource(resource.put());
    const wchar_t* path = nullptr;
    resource->GetFilePath(&path);
    // An empty list of missing files is not enough: the resource itself has to point to the new
    // place.
    EXPECT_EQ(stringWithWCharString(path), moved + "/media/beach.mov");
}

}  // namespace

TEST_F(ProjectFileTest, OutOfRangeValuesAreClampedAndDamagedStructuresRefused)
{
    fillProject();
    const QString good = folder + "/good.xml";
    ASSERT_TRUE(timeline().saveToFile(good));
    const QByteArray text = readFile(good);
    // Changes the first match and nothing after it, whereas overlapping.xml uses plain
    // QByteArray::replace() and so moves whatever is stored at 4000. The check reports a pattern
    // that the saved text no longer holds.
    const auto variant = [&text](const char* from, const char* to) {
        EXPECT_TRUE(text.contains(from)) << from;
        QByteArray changed = text;
        const qsizetype at = changed.indexOf(from);
        return changed.replace(at, qsizetype(qstrlen(from)), to);
    };
    OldProject crowded;
    crowded.addTrack(true, NLE_TRACK_VIDEO, 0);
    // Levels 2 to 43 make 42 picture-in-picture tracks. That is refused as damage and not cut down
    // to a number that fits.
    for (int level = 2; level < 44; ++level)
        crowded.addTrack(true, NLE_TRACK_PIP, level);
    crowded.addTrack(false, NLE_TRACK_AUDIO, 0);
    crowded.save(folder + "/crowded.xml");

    struct Case {
        const char* name;
        std::optional<QByteArray> bytes;  // none: the file is already there
        const char* error;                // nullptr: the file loads, repaired
    };
    // Values that are merely out of range are mended: both speeds and the overlap load. A source
    // range from 6000 back to 5000 would have a length of -1000, and that file is refused.
    const std::vector<Case> cases = {
        {"crawling.xml", variant(" speed=\"1\"", " speed=\"1e-300\""), nullptr},
        {"racing.xml", variant(" speed=\"1\"", " speed=\"1e300\""), nullptr},
        {"overlapping.xml", QByteArray(text).replace("position=\"4000\"", "position=\"1500\""), nullptr},
        {"backwards.xml",
         variant("source-start=\"0\" source-end=\"5000\"", "source-start=\"6000\" source-end=\"5000\""), "is damaged"},
        {"crowded.xml", std::nullopt, "is damaged"},
    };
    for (const Case& file : cases) {
        SCOPED_TRACE(file.name);
        const QString path = folder + "/" + file.name;
        if (file.bytes) {
            ASSERT_TRUE(testsupport::writeFile(path, *file.bytes));
        }
        // Read before the load, so that a mended project written back to its file would be
        // noticed.
        const QByteArray onDisk = readFile(path);
        EXPECT_EQ(timeline().loadFromFile(path), file.error == nullptr)
            << timeline().lastProjectFileError().toStdString();
        if (file.error) {
            EXPECT_TRUE(timeline().lastProjectFileError().contains(file.error));
        }
        expectConsistent();
        EXPECT_EQ(readFile(path), onDisk) << "a load changes nothing on disk";
    }
    // Loaded once more to look at the mended value: the speed 1e-300 is raised to 0.5, at which
    // the 5000 ms of source take 10,000 ms.
    ASSERT_TRUE(timeline().loadFromFile(folder + "/crawling.xml"));
    // The first clip of the track is the movie that fillProject() places at the start, which is
    // why the cast to VideoClip holds.
    const auto first = std::static_pointer_cast<VideoClip>(trackFor(ClipType::Video)->getAllClips().front());
    EXPECT_EQ(first->duration(), 10'000) << "a speed of 0.5: twice as long";
}

TEST_F(ProjectFileTest, AProjectReadOnAWorkerAndTakenOverOnTheMainThreadComesBackWhole)
{
    fillProject();
    const QString file = folder + "/trip.xml";
    ASSERT_TRUE(timeline().saveToFile(file));
    const Snapshot before = snapshot();  // with the properties the save adds
    ASSERT_TRUE(timeline().clearTimeline(0));

    // Read on a worker: its future hands the answer over in a way the thread sanitizer sees
    // (QThread::wait does not).
    const auto readOnWorker = [](const QString& path) {
        // std::launch::async asks for a thread of its own; with the default policy the read could
        // run on this thread inside get(). The path is captured by value, so the worker has its
        // own copy.
        std::future<QString> reading =
            std::async(std::launch::async, [path] { return ProjectFile(timeline()).read(path); });
        return reading.wait_for(std::chrono::seconds(30)) == std::future_status::ready ? reading.get()
                                                                                       : QStringLiteral("not read");
    };
    const QString error = readOnWorker(file);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The ProjectFile that did the reading is gone by now, so nothing can be handed over through
    // that object; this one shares just timeline() and the path with it. The read has to come
    // first, and this second half runs on the main thread.
    EXPECT_TRUE(ProjectFile(timeline()).takeOver(file).isEmpty());
    const Snapshot after = snapshot();
    EXPECT_EQ(after.tracks, before.tracks);
    EXPECT_EQ(after.saved, before.saved);
    EXPECT_FALSE(undoManager().canUndo());
    expectConsistent();

    // A damaged file read on a worker changes nothing.
    QFile damaged(folder + "/damaged.xml");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(readFile(file).left(readFile(file).size() / 2));
    // Closing writes out what QFile still buffers, so the worker finds the whole half on disk.
    damaged.close();
    EXPECT_FALSE(readOnWorker(damaged.fileName()).isEmpty());
    EXPECT_EQ(snapshot().saved, before.saved);
}

// Hand-made and damaged project files: each is refused with its reason, leaving the project
// as it was, or mended the same way every time into a project the model holds (its
// consistency check passes), which a save and a load then bring back unchanged.
TEST_F(ProjectFileTest, AHostileProjectIsRefusedWithItsReasonOrMendedIntoOneThatRoundTrips)
{
    fillProject();
    const QString good = folder + "/good.xml";
    ASSERT_TRUE(timeline().saveToFile(good));
    const QByteArray text = readFile(good);
    // The pairs are applied in order, each to the first match in the text as changed so far. That
    // is how a later match is reached: past-the-longest.xml turns the first 4000 into X, changes
    // the next one, and then turns X back into 4000.
    const auto variant = [&text](const std::vector<std::pair<const char*, const char*>>& changes) {
        QByteArray changed = text;
        for (const auto& [from, to] : changes) {
            EXPECT_TRUE(changed.contains(from)) << from;
            const qsizetype at = changed.indexOf(from);
            changed.replace(at, qsizetype(qstrlen(from)), to);
        }
        return changed;
    };

    struct Case {
        const char* name;
        QByteArray bytes;
        const char* error;  // nullptr: the file is mended
    };
    // The positions 2008 and 4008 lie 8 ms past a 40 ms frame. 1,000 hours are 3,600,000,000 ms:
    // an image of 3000 ms from 3,599,999,000 on would end at 3,600,002,000, past that mark, and is
    // refused. A movie of no length is mended, while an unknown version or type is refused by its
    // number.
    const std::vector<Case> cases = {
        {"image-over-the-movie.xml", variant({{"position=\"4000\"", "position=\"1500\""}}), nullptr},
        {"image-at-the-start.xml", variant({{"position=\"4000\"", "position=\"0\""}}), nullptr},
        {"transition-inside-the-movie.xml", variant({{"position=\"4000\"", "position=\"2008\""}}), nullptr},
        {"both-moved.xml",
         variant({{"position=\"4000\"", "position=\"4008\""}, {"position=\"4000\"", "position=\"2008\""}}), nullptr},
        {"no-length.xml", variant({{"source-start=\"0\" source-end=\"5000\"", "source-start=\"0\" source-end=\"-0\""}}),
         nullptr},
        {"317-years.xml", variant({{"position=\"4000\"", "position=\"10000000000000\""}}), "is damaged"},
        {"past-the-longest.xml",  // the image, 3 s long, from 1,000 hours less 1 s on
         variant({{"position=\"4000\"", "position=\"X\""},
                  {"position=\"4000\"", "position=\"3599999000\""},
                  {"position=\"X\"", "position=\"4000\""}}),
         "is damaged"},
        {"version-minus-five.xml",
         variant({{"name=\"ProjectVersion\" value=\"3\"", "name=\"ProjectVersion\" value=\"-5\""}}),
         "unknown project version -5"},
        {"type-seven.xml", variant({{"name=\"ProjectType\" value=\"0\"", "name=\"ProjectType\" value=\"7\""}}),
         "unknown project type 7"},
    };
    // The loop starts from a loaded project, and each case then starts from what the one before it
    // left open.
    ASSERT_TRUE(timeline().loadFromFile(good));
    for (const Case& file : cases) {
        SCOPED_TRACE(file.name);
        const QString path = folder + "/" + file.name;
        ASSERT_TRUE(testsupport::writeFile(path, file.bytes));
        // Taken anew for each file, because a mended one replaces the open project.
        const Snapshot before = snapshot();
        const bool loaded = timeline().loadFromFile(path);
        EXPECT_EQ(loaded, file.error == nullptr) << timeline().lastProjectFileError().toStdString();
        expectConsistent();
        if (file.error) {
            EXPECT_TRUE(timeline().lastProjectFileError().contains(file.error))
                << timeline().lastProjectFileError().toStdString();
            EXPECT_EQ(snapshot().saved, before.saved) << "a refused file changes nothing";
            // The round trip below is for mended projects; after a refusal there is nothing new to
            // save.
            continue;
        }
        // The mended project is saved, loaded and saved again. Equal bytes in both files mean that
        // the second load found nothing left to mend.
        const QString once = folder + "/once.xml", twice = folder + "/twice.xml";
        ASSERT_TRUE(timeline().saveToFile(once));
        // Taken after the save, which adds properties to the project that a later load brings
        // back.
        const Snapshot mended = snapshot();
        ASSERT_TRUE(timeline().loadFromFile(once)) << timeline().lastProjectFileError().toStdString();
        expectConsistent();
        ASSERT_TRUE(timeline().saveToFile(twice));
        EXPECT_EQ(snapshot().tracks, mended.tracks);
        EXPECT_EQ(readFile(twice), readFile(once)) << "the mended project comes back unchanged";
        // Loads the damaged file once more, now over the mended project: the result must depend on
        // the file and not on what was open before.
        ASSERT_TRUE(timeline().loadFromFile(path)) << "mended the same way again";
        EXPECT_EQ(snapshot().saved, mended.saved);
    }
}
