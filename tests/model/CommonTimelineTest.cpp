// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimelineFixture.h"

#include "engine/com/ComBase.h"
#include "engine/EngineFactories.h"
#include "engine/EngineSetup.h"
#include "engine/interfaces/IMediaStream.h"
#include "engine/interfaces/ISerialize.h"
#include "engine/interfaces/IStreamInfo.h"
#include "engine/program/MediaResource.h"
#include "engine/com/WideString.h"
#include "model/core/StreamKind.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "model/core/MultiMediaSetup.h"
#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QThread>

#include <stdexcept>
#include <thread>
#include <vector>

using platform::Notification;
using platform::NotificationCenter;

namespace {

// Tests the project object, CommonTimeline, against the engine beneath it: tracks, length,
// streams, release, missing files, the start of the resource library and the switch that silences
// change notices. The track tests alter the engine's groups directly and then call
// initDatasFromNLESevice, which rebuilds the model's tracks from them. The missing-file and
// library tests cross threads, so they join or wait before they read results. The project object
// and the library factory are shared by the whole process, so tests that change them rely on the
// fixtures to restore a known state.
ComPtr<ITrack> addEngineTrack(ITrackGroup* group, int32_t kind, int32_t level)
{
    ComPtr<ITrack> track;
    CommonTimeline::defaultCommonTimeline().service()->CreateTrack({kind, level, 64, 48}, track.put());
    // The track goes straight into the engine's group, so the model has no wrapper for it until it
    // is rebuilt.
    group->AddTrack(track.get());
    return track;
}

// The returned pointer is borrowed from `info`, which the caller must keep alive while using it. A
// missing key leaves `info` untouched, so a fresh one gives null.
IStreamInfo* infoOf(const QVariantMap& streams, const QString& key, ComPtr<IStreamInfo>& info)
{
    const auto holder = streams.value(key).value<std::shared_ptr<ComObject>>();
    if (holder)
        holder->pointerValueAs<IMediaStream>()->GetStreamInfo(info.put());
    return info.get();
}

}  // namespace

TEST_F(TimelineFixture, ThereIsOneProjectObject)
{
    CommonTimeline* const project = &CommonTimeline::defaultCommonTimeline();
    CommonTimeline* fromWorker = nullptr;
    // Joining in the same statement makes the worker's write visible before the comparison.
    std::thread([&] { fromWorker = &CommonTimeline::defaultCommonTimeline(); }).join();
    EXPECT_EQ(fromWorker, project);
    // A new project replaces the content, not the object.
    ASSERT_TRUE(project->clearTimeline(0));
    EXPECT_EQ(&CommonTimeline::defaultCommonTimeline(), project);
}

TEST_F(TimelineFixture, AFreshProjectHasEveryKindOfTrack)
{
    using Tracks = std::vector<std::pair<int32_t, int32_t>>;
    // Each pair is an engine track kind and its level. The title track at 100 stays above the
    // picture-in-picture levels, which start at 2.
    EXPECT_EQ(engineTracks(timeline().trackGroupWithType(TrackGroup::Video).get()),
              (Tracks{{NLE_TRACK_VIDEO, 0}, {NLE_TRACK_EFFECT, 1}, {NLE_TRACK_PIP, 2}, {NLE_TRACK_TITLE, 100}}));
    EXPECT_EQ(engineTracks(timeline().trackGroupWithType(TrackGroup::Audio).get()),
              (Tracks{{NLE_TRACK_AUDIO, 0}, {NLE_TRACK_AUDIO, 1}, {NLE_TRACK_AUDIO, 2}, {NLE_TRACK_AUDIO, 3}}));
    const TrackList tracks = timeline().allTrack();
    // There are eight engine tracks but seven wrappers, because the main video track's wrapper
    // also carries an engine sound track, as audioITrack() shows below.
    ASSERT_EQ(tracks.size(), 7);
    std::vector<int> types;
    for (const auto& track : tracks)
        types.push_back(toStored(track->trackType()));
    EXPECT_EQ(types, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(track(TrackType::Video)->audioITrack());
    // 2 is no track group: a forced cast finds no group, and fromStored refuses the number.
    EXPECT_EQ(timeline().trackGroupWithType(static_cast<TrackGroup>(2)), nullptr);
    EXPECT_EQ(fromStored<TrackGroup>(2), std::nullopt);
    expectConsistent();
}

// The engine's group keeps its tracks in level order, so the rebuilt list is in level order too.
TEST_F(TimelineFixture, PictureInPictureTracksAreRebuiltInEngineOrder)
{
    const ComPtr<ITrackGroup> video = timeline().trackGroupWithType(TrackGroup::Video);
    // Level 5 is added before level 3 so that insertion order and level order differ.
    addEngineTrack(video.get(), NLE_TRACK_PIP, 5);
    addEngineTrack(video.get(), NLE_TRACK_PIP, 3);
    timeline().initDatasFromNLESevice();
    ASSERT_EQ(timeline().PIPTrackCount(), 3);
    EXPECT_EQ(track(TrackType::PIP, 0)->level(), 2);
    EXPECT_EQ(track(TrackType::PIP, 1)->level(), 3);
    EXPECT_EQ(track(TrackType::PIP, 2)->level(), 5);

    // Removing tracks from the engine's group leaves the model's list as it was, so the indexes
    // stay valid through the loop.
    for (int i = 0; i < 3; ++i)
        video->RemoveTrack(track(TrackType::PIP, i)->trackPointerValue());
    timeline().initDatasFromNLESevice();
    // With no picture-in-picture track left in the engine, the rebuild makes one at level 2, as in
    // a fresh project.
    ASSERT_EQ(timeline().PIPTrackCount(), 1);
    EXPECT_EQ(track(TrackType::PIP, 0)->level(), 2);
}

TEST_F(TimelineFixture, AProjectWithoutATitleTrackGetsOne)
{
    const ComPtr<ITrackGroup> video = timeline().trackGroupWithType(TrackGroup::Video);
    video->RemoveTrack(track(TrackType::Title)->trackPointerValue());
    timeline().initDatasFromNLESevice();
    const std::shared_ptr<CommonTrack> title = track(TrackType::Title);
    ASSERT_TRUE(title);
    // Asks the engine's track for its kind, to show that a real title track was created and not
    // just a wrapper.
    int32_t kind = 0;
    title->trackPointerValue()->GetKind(&kind);
    EXPECT_EQ(kind, NLE_TRACK_TITLE);
    EXPECT_EQ(title->level(), 100);
    expectConsistent();
}

TEST_F(TimelineFixture, TheLengthIsTheLongerOfPictureAndSound)
{
    EXPECT_EQ(timeline().timelineLength(), 0);
    place(ClipType::Video, 4000);
    EXPECT_EQ(timeline().timelineLength(), 4000);
    place(ClipType::Music, 4500, 2000);  // the sound runs 2.5 s past the picture
    EXPECT_EQ(timeline().timelineLength(), 6500);
    // The title ends at 7000 + 1237 = 8237, past both the video and the music, so the length is
    // not taken from the main track alone.
    const auto title = place(ClipType::Title, 1237, 7000);
    EXPECT_EQ(timeline().timelineLength(), 8237);
    ClipTimes shorter = title->clipTimes();  // the last clip's end moves after the length was asked
    // The title becomes 1000 ms long and now ends at 8000. A length remembered from the call above
    // would still say 8237.
    shorter.sourceEnd -= 237;
    title->setClipTimes(shorter);
    EXPECT_EQ(timeline().timelineLength(), 8000);
}

TEST_F(TimelineFixture, TimelineStreamsAndTheirRenderSize)
{
    // Fractions are cut off, not rounded: 544.9 by 306.6 becomes 544 by 306, where rounding would
    // give 545 by 307.
    timeline().setStreamRenderSize(QSizeF(544.9, 306.6));
    const QVariantMap streams = timeline().timelineStream();
    EXPECT_EQ(streams.value(kStreamTypeKey).toInt(), toStored(StreamKind::Timeline));
    // These own the stream infos, so the format pointers read below stay valid.
    ComPtr<IStreamInfo> video, audio;
    ASSERT_TRUE(infoOf(streams, kVideoStreamKey, video));
    ASSERT_TRUE(infoOf(streams, kAudioStreamKey, audio));
    EXPECT_EQ(video->GetVideoFormat()->width, 544);
    EXPECT_EQ(video->GetVideoFormat()->height, 306);
    EXPECT_TRUE(audio->GetAudioFormat());
}

TEST_F(TimelineFixture, ReleasingTwiceLeavesAnEmptyProjectThatDoesNothing)
{
    place(ClipType::Video, 4000);
    timeline().releaseObjects();
    // The second call finds everything already released and must do no harm.
    timeline().releaseObjects();
    EXPECT_EQ(timeline().service(), nullptr);
    EXPECT_TRUE(timeline().allTrack().isEmpty());
    EXPECT_EQ(timeline().timelineLength(), 0);
    // The stream map still names its kind but holds no streams.
    EXPECT_EQ(timeline().timelineStream(), (QVariantMap{{kStreamTypeKey, toStored(StreamKind::Timeline)}}));
    // These calls have no result to check; they must simply return when there is no engine
    // service.
    timeline().sortVideoTrackClips();
    timeline().autoAdjustPIPTracks();
    timeline().setStreamRenderSize(QSizeF(10, 10));
    EXPECT_EQ(timeline().selectedClip(), nullptr);
}

TEST_F(TimelineFixture, MissingFilesArriveFromAnyThread)
{
    timeline().setMissFiles({});
    // The event holds only a pointer into this string, so the string has to outlive the threads
    // that send it.
    const std::wstring path = getWCharString(QStringLiteral("/gone/clip.mp4"));
    const NLEEvent event{NLE_EVENT_MEDIA_FILE_MISSING, 0, path.c_str()};
    std::vector<std::thread> threads;
    threads.reserve(4);
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            for (int j = 0; j < 100; ++j)
                EXPECT_EQ(callback(nullptr, &event), 0);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // A null event is accepted and adds nothing, so the count below stays at 4 × 100 = 400. That
    // count also shows that repeated reports of one path are all kept.
    EXPECT_EQ(callback(nullptr, nullptr), 0);
    EXPECT_EQ(timeline().missFiles().size(), 400);
    EXPECT_EQ(timeline().missFiles().first(), QStringLiteral("/gone/clip.mp4"));
}

// A new list of missing files keeps the reasons of the files still listed, and only those: a
// file missed later for no known reason gets no stale one.
TEST_F(TimelineFixture, SettingTheMissingFilesForgetsTheReasonsOfFilesNoLongerListed)
{
    timeline().setMissFiles({});
    timeline().appendMissFile(QStringLiteral("/a.mp4"), QStringLiteral("it is empty"));
    timeline().appendMissFile(QStringLiteral("/b.mp4"), QStringLiteral("it is not there"));
    timeline().setMissFiles({QStringLiteral("/b.mp4")});
    // This file had a reason before it left the list. Added again without one, it must not get the
    // old reason back.
    timeline().appendMissFile(QStringLiteral("/a.mp4"));
    EXPECT_EQ(timeline().missFiles(), (QStringList{QStringLiteral("/b.mp4"), QStringLiteral("/a.mp4")}));
    EXPECT_EQ(timeline().missFileReasons(),
              (QHash<QString, QString>{{QStringLiteral("/b.mp4"), QStringLiteral("it is not there")}}));
    timeline().setMissFiles({});
    EXPECT_TRUE(timeline().missFileReasons().isEmpty());
}

TEST_F(TimelineFixture, AProjectLoadReportsItsMissingMedia)
{
    const std::shared_ptr<CommonClip> clip = place(ClipType::Music, 1000);
    const QString file =
        testsupport::makeScratchFolder(QStringLiteral("missing-media")) + QStringLiteral("/project.xml");
    const ComPtr<ISerialize> serialize = ComPtr<IProgram>(timeline().program()).as<ISerialize>();
    ASSERT_EQ(serialize->Save(getWCharString(file).c_str()), NLE_OK);
    // Cleared between saving and loading, so the list holds only what the load reports.
    timeline().setMissFiles({});
    ASSERT_EQ(serialize->Load(getWCharString(file).c_str()), NLE_OK);
    // The path belongs to the fixture's made-up media, which the load cannot find on disk.
    EXPECT_EQ(timeline().missFiles(), QStringList{QStringLiteral("/media/clip")});
}

namespace {

// The least a library needs in order to start: both setup calls succeed and it has no managers. A
// count of zero and out-of-range for every index agree with each other.
class FakeResourceLibrary final : public engine::ComBase<INLEResourceLib> {
public:
    int32_t Initialize(const wchar_t*) override { return NLE_OK; }
    int32_t SetBuiltInFolder(const wchar_t*) override { return NLE_OK; }
    int32_t GetManagerCount(int32_t* count) override
    {
        *count = 0;
        return NLE_OK;
    }
    int32_t GetManager(int32_t, INLEResourceMgr**) override { return NLE_OUT_OF_RANGE; }
};

// Starts the resource library on its thread and waits for the notice on the main thread.
class ResourceLibraryStart : public TimelineFixture {
protected:
    void TearDown() override
    {
        // The factory is static, so a fake left in place would be used by later tests as well.
        CommonTimeline::setResourceLibFactory(CreateNLEResourceLibInstance);
        NotificationCenter::defaultCenter().removeObserversOf(&_context);
        TimelineFixture::TearDown();
    }

    // Observes before starting, so the notice cannot be missed, then waits until it arrives and
    // returns its payload. If the wait times out, the test is marked as failed and a default
    // payload is returned.
    ResourceLibraryStarted startAndWait()
    {
        bool arrived = false;
        ResourceLibraryStarted info;
        notice::NLEResourceLibInitFinish.observe(
            platform::notificationObject(&timeline()),
            [&](const ResourceLibraryStarted& end) {
                // The library starts on another thread, but its notice must be delivered on the
                // main one.
                EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
                info = end;
                arrived = true;
            },
            &_context);
        timeline().startInitNLEResourceLib();
        // An ASSERT macro cannot be used here, because it returns without a value and this
        // function returns one.
        EXPECT_TRUE(testsupport::waitUntil([&] { return arrived; }));
        // The observer holds references to local variables, so it must be gone before this
        // function returns, even after a timeout.
        NotificationCenter::defaultCenter().removeObserversOf(&_context);
        return info;
    }

    QObject _context;
};

}  // namespace

TEST_F(ResourceLibraryStart, WithoutALibraryTheFailureIsAnnounced)
{
    // An empty factory stands for an engine that offers no library; the start must still end with
    // a notice.
    CommonTimeline::setResourceLibFactory({});
    const ResourceLibraryStarted info = startAndWait();
    EXPECT_FALSE(info.succeeded);
    EXPECT_FALSE(info.error.isEmpty());
    EXPECT_EQ(timeline().resource(), nullptr);
}

TEST_F(ResourceLibraryStart, ALibraryThatStartsIsKept)
{
    CommonTimeline::setResourceLibFactory([](INLEResourceLib** library) {
        *library = makeCom<FakeResourceLibrary>().detach();
        return int32_t(NLE_OK);
    });
    const ResourceLibraryStarted info = startAndWait();
    EXPECT_TRUE(info.succeeded);
    EXPECT_TRUE(timeline().resource());
    EXPECT_TRUE(timeline().fontLibrary());
}

TEST_F(ResourceLibraryStart, AnExceptionIsAnnouncedToo)
{
    // The return type is written out because a body that only throws would otherwise be deduced as
    // void.
    CommonTimeline::setResourceLibFactory([](INLEResourceLib**) -> int32_t { throw std::runtime_error("broken"); });
    const ResourceLibraryStarted info = startAndWait();
    EXPECT_FALSE(info.succeeded);
    // The exception's own text reaches the observer as the error.
    EXPECT_EQ(info.error, QStringLiteral("broken"));
}

TEST(MultiMediaSetup, TellsTheEngineWhereItsFoldersAre)
{
    initMutilMedia();
    EXPECT_EQ(engine::EngineSetup::appPath(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(engine::EngineSetup::resourcePath(), platform::Bundle::mainBundle().resourcePath());
    EXPECT_EQ(engine::EngineSetup::fontCachePath(), ApplicationSupportFolder());
}

TEST_F(TimelineFixture, ChangeNoticeSwitchesNest)
{
    int posts = 0;
    QObject context;
    NotificationCenter::defaultCenter().addObserver(
        ProjectContentDidChangedNotification, {}, [&](const Notification&) { ++posts; }, &context);
    {
        DisableNoteProjectFileChanged outer;
        // Its inner switch ends while the outer one is still held. A plain on/off flag would turn
        // notices back on here, so the switches have to be counted.
        timeline().sortVideoTrackClips();  // holds and ends a switch of its own
        EXPECT_TRUE(isNoteProjectFileChangedDisabled());
        projectFileChangeNotification();
        EXPECT_EQ(posts, 0);
    }
    EXPECT_FALSE(isNoteProjectFileChangedDisabled());
    projectFileChangeNotification();
    // Only the call after the scope is posted; the one made while notices were off is dropped, not
    // delivered late.
    EXPECT_EQ(posts, 1);
}
