// SPDX-License-Identifier: GPL-3.0-or-later
// Real playback of generated media through MLT, with SDL's silent sound driver and the
// offscreen platform: reports, the end of a stream, pictures shown while paused, snapshots,
// streams that are empty or whose file is gone, and the clock kept when pictures come too
// late. No assertion depends on speed beyond bounds several times wider than needed.

#include "RenderFixtures.h"

#include "engine/interfaces/IMediaStream.h"
#include "engine/render/MltRuntime.h"
#include "engine/render/StreamGraph.h"
#include "engine/render/StreamSource.h"
#include "model/core/GlobalKeys.h"
#include "platform/NotificationCenter.h"
#include "player/MyPlayer.h"
#include "player/PlayerSurface.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QWidget>

#include <framework/mlt.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

using namespace rendertest;

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);
constexpr int kPlayTimeout = 20'000;
constexpr int kResourceStreams = 0;
constexpr int kTimelineStreams = 1;
constexpr int kClipStreams = 2;

// A picture filter that takes 1.5 s to make each picture: two render threads make fewer
// than 2 a second, so a player whose sound waited for its pictures would play 2 s of
// timeline in many times 2 s.
constexpr auto kSlowPicture = std::chrono::milliseconds(1500);
// How many slow pictures were begun.
std::atomic<int> slowPicturesBegun{0};

int slowPicture(mlt_frame frame, uint8_t** image, mlt_image_format* format, int* width, int* height, int writable)
{
    ++slowPicturesBegun;
    std::this_thread::sleep_for(kSlowPicture);
    return mlt_frame_get_image(frame, image, format, width, height, writable);
}

mlt_frame slowProcess(mlt_filter, mlt_frame frame)
{
    mlt_frame_push_get_image(frame, slowPicture);
    return frame;
}

mlt_filter createSlowFilter(mlt_profile, mlt_service_type, const char*, const void*)
{
    mlt_filter filter = mlt_filter_new();
    if (filter)
        filter->process = slowProcess;
    return filter;
}

// Keeps every thread of the process on two of its processors while it lives, as on a machine
// with two: the player then renders on as few threads as it ever does. Threads started
// meanwhile inherit the two from the thread that starts them.
class OnTwoProcessors {
public:
    OnTwoProcessors()
    {
        sched_getaffinity(0, sizeof(_saved), &_saved);
        cpu_set_t two;
        CPU_ZERO(&two);
        for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < 2; ++cpu) {
            if (CPU_ISSET(cpu, &_saved)) {
                CPU_SET(cpu, &two);
                ++kept;
            }
        }
        applyToEveryThread(two);
    }
    ~OnTwoProcessors() { applyToEveryThread(_saved); }
    OnTwoProcessors(const OnTwoProcessors&) = delete;
    OnTwoProcessors& operator=(const OnTwoProcessors&) = delete;

private:
    static void applyToEveryThread(const cpu_set_t& set)
    {
        for (const QString& thread :
             QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            sched_setaffinity(thread.toInt(), sizeof(set), &set);
    }

    cpu_set_t _saved;
};

// An effect whose pictures are slow to make, through the slow filter.
ComPtr<INLEResource> slowEffect()
{
    render::MltRuntime::initialise();
    mlt_repository_register(mlt_factory_repository(), mlt_service_filter_type, "test_slow_picture",
                            reinterpret_cast<mlt_register_callback>(createSlowFilter));
    return recipeResource(
        NLE_RESOURCE_EFFECT,
        NLERenderRecipe{NLERenderRecipe::Role::Filter, QStringLiteral("test_slow_picture"), QString(), {}});
}

class Playback : public ::testing::Test {
protected:
    void SetUp() override
    {
        viewId = player->createOriginPlayer(QRect(0, 0, 160, 90), &host);
        ASSERT_NE(viewId, 0u);
        stopObserver = platform::NotificationCenter::defaultCenter().addObserver(
            kPlayerDidStopKey, platform::notificationObject(player.get()),
            [this](const platform::Notification&) { ++stops; });
    }
    void TearDown() override { platform::NotificationCenter::defaultCenter().removeObserver(stopObserver); }

    // A main-track clip of the file's first `length` ms at `position`, with its sound.
    ComPtr<IClip> addClip(const QString& path, int64_t position, int64_t length)
    {
        ComPtr<IClip> picture =
            timeline.addClip(timeline.main.get(), NLE_CLIP_VIDEO, fileResource(path, 1000).get(), position);
        picture->SetSourceEnd(length);
        ComPtr<IClip> sound =
            timeline.addClip(timeline.linkedSound.get(), NLE_CLIP_AUDIO, fileResource(path, 1000).get(), position);
        sound->SetSourceEnd(length);
        return picture;
    }
    // 0.4 s of red, then 0.4 s of blue.
    void loadRedThenBlue()
    {
        addClip(mediaFile("red", 440, 1000), 0, 400);
        addClip(mediaFile("blue", 660, 1000), 400, 400);
        load();
    }
    // 2 s of red under the slow effect.
    void loadRedUnderSlowEffect()
    {
        addClip(mediaFile("red", 440, 2000), 0, 2000);
        ComPtr<IClip> effect = timeline.addClip(timeline.effect.get(), NLE_CLIP_EFFECT, slowEffect().get(), 0);
        effect->SetSourceEnd(2000);
        load();
    }
    // The timeline's streams as the project object hands them to a player.
    void load()
    {
        ComPtr<IMediaStream> video, audio;
        timeline.program->GetVideoStream(video.put());
        timeline.program->GetAudioStream(audio.put());
        player->setResource(streams(video.get(), audio.get(), kTimelineStreams));
    }
    static QVariantMap streams(IMediaStream* video, IMediaStream* audio, int type)
    {
        return {{kVideoStreamKey, QVariant::fromValue(ComObject::comObjectWithPointer(video))},
                {kAudioStreamKey, QVariant::fromValue(ComObject::comObjectWithPointer(audio))},
                {kStreamTypeKey, type}};
    }

    playback::PlayerSurface* surface() { return player->playerView(viewId); }
    bool shows(const QColor& colour)
    {
        return testsupport::waitUntil([&] { return near(colourAt(surface()->picture(), 0.5, 0.5), colour); },
                                      kPlayTimeout);
    }
    bool reachesProgress(double seconds)
    {
        return testsupport::waitUntil([&] { return std::abs(player->progress() - seconds) < 1e-9; }, kPlayTimeout);
    }
    bool stopped(int count)
    {
        return testsupport::waitUntil([&] { return stops >= count; }, kPlayTimeout);
    }

    QWidget host;
    Timeline timeline;
    std::unique_ptr<MyPlayer> player = std::make_unique<MyPlayer>();
    uint32_t viewId = 0;
    int stops = 0;
    platform::NotificationCenter::ObserverId stopObserver = 0;
};

}  // namespace

TEST_F(Playback, PositionsReachTheMainThreadOnTheFrameGridUpToTheEnd)
{
    loadRedThenBlue();
    player->setAutoSeekTo0(false);
    std::vector<double> positions;
    bool elsewhere = false;
    QObject::connect(player.get(), &MyPlayer::progressChanged, [&](double progress) {
        positions.push_back(progress);
        elsewhere = elsewhere || QThread::currentThread() != QCoreApplication::instance()->thread();
    });
    player->play();
    ASSERT_TRUE(stopped(1));
    EXPECT_FALSE(elsewhere);
    ASSERT_GE(positions.size(), 5u);
    for (double position : positions)
        EXPECT_EQ(std::llround(position * 1000) % 40, 0) << position;
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_DOUBLE_EQ(positions.back(), 0.8);
    EXPECT_TRUE(player->isStop());
}

// Played from 0.4 s with that time due 0.3 s ago, as a recording's clock has it: the player's
// clock keeps to that moment however long playing took to get going, and the first picture is
// the one due by the time it began, not 0.4 s.
TEST_F(Playback, PlayedInStepWithAClockItStartsWhereThatClockHasGotToAndKeepsToIt)
{
    addClip(mediaFile("red", 440, 2000), 0, 2000);
    addClip(mediaFile("blue", 660, 2000), 2000, 2000);
    load();
    player->setAutoSeekTo0(false);
    std::vector<double> positions;
    QObject::connect(player.get(), &MyPlayer::progressChanged, [&](double progress) { positions.push_back(progress); });
    const auto nowUs = [] {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    const int64_t asked = nowUs();
    const int64_t dueUs = asked - 300'000;
    player->playInStep(0.4, dueUs);
    ASSERT_TRUE(testsupport::waitUntil([&] { return player->positionAt(dueUs).has_value(); }, kPlayTimeout));
    EXPECT_NEAR(*player->positionAt(dueUs), 0.4, 1e-6);
    EXPECT_NEAR(*player->positionAt(dueUs + 2'000'000), 2.4, 1e-6) << "the clock has not slipped";
    ASSERT_TRUE(testsupport::waitUntil([&] { return !positions.empty(); }, kPlayTimeout));
    EXPECT_GE(positions.front(), 0.7 - 1e-9) << "the frame due when playing was asked for, or a later one";
    ASSERT_TRUE(stopped(1));
    EXPECT_FALSE(player->positionAt(nowUs()).has_value()) << "no clock once it stopped";
}

TEST_F(Playback, EveryPlayEndsOnce)
{
    loadRedThenBlue();
    player->play();
    ASSERT_TRUE(stopped(1));
    player->play();  // from the start again
    ASSERT_TRUE(stopped(2));
    testsupport::waitUntil([] { return false; }, 200);
    EXPECT_EQ(stops, 2);
    EXPECT_DOUBLE_EQ(player->progress(), 0.0);  // back to the start by default
}

TEST_F(Playback, PauseHoldsThePositionAndResumeGoesOn)
{
    // Two seconds, so that a slow start under load still leaves time to pause before the end.
    addClip(mediaFile("red", 440, 1000), 0, 1000);
    addClip(mediaFile("blue", 660, 1000), 1000, 1000);
    load();
    player->play();
    ASSERT_TRUE(testsupport::waitUntil([&] { return player->progress() > 0; }, kPlayTimeout));
    player->pause();
    EXPECT_TRUE(player->isPause());
    const double held = player->progress();
    testsupport::waitUntil([] { return false; }, 200);
    EXPECT_DOUBLE_EQ(player->progress(), held);
    player->resume();
    EXPECT_TRUE(player->isPlay());
    ASSERT_TRUE(stopped(1));
    EXPECT_EQ(stops, 1);
}

TEST_F(Playback, ASeekWhilePausedShowsTheFrameThere)
{
    loadRedThenBlue();
    player->stopToFirstFrame();
    ASSERT_TRUE(shows(kRed));
    EXPECT_TRUE(player->isPause());
    player->seek(0.6);
    ASSERT_TRUE(shows(kBlue));
    EXPECT_TRUE(reachesProgress(0.6));
    player->backward();
    EXPECT_TRUE(reachesProgress(0.56));
    player->seek(0.2);
    ASSERT_TRUE(shows(kRed));
    player->forward();
    EXPECT_TRUE(reachesProgress(0.24));
    EXPECT_TRUE(player->isPause());
}

TEST_F(Playback, APictureStillBeingMadeWhenTheNextSeekComesNeverMovesThePositionBack)
{
    loadRedUnderSlowEffect();
    player->stopToFirstFrame();
    ASSERT_TRUE(shows(kRed));
    const int begun = slowPicturesBegun;
    player->seek(1.2);
    // The slow picture at 1.2 s is being made.
    ASSERT_TRUE(testsupport::waitUntil([&] { return slowPicturesBegun > begun; }, kPlayTimeout));
    player->seek(0.4);
    std::vector<double> positions;
    QObject::connect(player.get(), &MyPlayer::progressChanged, [&](double progress) { positions.push_back(progress); });
    ASSERT_TRUE(testsupport::waitUntil([&] { return !positions.empty() && positions.back() == 0.4; }, kPlayTimeout));
    EXPECT_EQ(positions, std::vector<double>{0.4});  // the picture at 1.2 s came first, unreported
}

TEST_F(Playback, APausedPictureReadiesTheNextClipsPictureUnshown)
{
    // Red, then blue from 1 s, under the slow effect, whose pictures are counted.
    addClip(mediaFile("red", 440, 1000), 0, 1000);
    addClip(mediaFile("blue", 660, 1000), 1000, 1000);
    timeline.addClip(timeline.effect.get(), NLE_CLIP_EFFECT, slowEffect().get(), 0)->SetSourceEnd(2000);
    load();
    player->stopToFirstFrame();
    ASSERT_TRUE(shows(kRed));
    const int begun = slowPicturesBegun;
    // With nothing else asked, the picture where the blue clip starts is made, and not shown.
    ASSERT_TRUE(testsupport::waitUntil([&] { return slowPicturesBegun == begun + 1; }, kPlayTimeout));
    player->update();  // its picture is made once that one is done
    ASSERT_TRUE(testsupport::waitUntil([&] { return slowPicturesBegun == begun + 2; }, kPlayTimeout));
    EXPECT_TRUE(near(colourAt(surface()->picture(), 0.5, 0.5), kRed));
    EXPECT_DOUBLE_EQ(player->progress(), 0.0);
}

TEST_F(Playback, ANewTimelineSoughtToThePositionShownShowsItsOwnPicture)
{
    loadRedThenBlue();
    player->stopToFirstFrame();
    ASSERT_TRUE(shows(kRed));
    Timeline blue;
    blue.addFile(blue.main.get(), NLE_CLIP_VIDEO, mediaFile("blue", 660, 1000))->SetSourceEnd(400);
    ComPtr<IMediaStream> video;
    blue.program->GetVideoStream(video.put());
    player->setResource(streams(video.get(), nullptr, kTimelineStreams));
    player->seek(0);
    EXPECT_TRUE(shows(kBlue));
}

TEST_F(Playback, ASnapshotWritesTheShownPicture)
{
    loadRedThenBlue();
    const QString path =
        testsupport::makeScratchFolder(QStringLiteral("snapshots")) + QStringLiteral("/picture_00000.png");
    QFile::remove(path);
    EXPECT_NE(player->snapshot(path), NLE_OK);  // nothing shown yet
    EXPECT_FALSE(QFile::exists(path));
    player->seek(0.6);
    ASSERT_TRUE(shows(kBlue));
    ASSERT_EQ(player->snapshot(path), NLE_OK);
    const QImage written(path);
    EXPECT_EQ(written.size(), surface()->picture().size());
    EXPECT_TRUE(near(colourAt(written, 0.5, 0.5), kBlue));
}

TEST_F(Playback, ASnapshotOfAPortraitPictureHasOpaqueBlackBars)
{
    timeline.addClip(timeline.main.get(), NLE_CLIP_VIDEO, fileResource(turnedCornerFile()).get(), 0);
    load();
    player->seek(0.4);
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return near(colourAt(surface()->picture(), 0.55, 0.2), kRed); }, kPlayTimeout));
    const QString path = testsupport::makeScratchFolder(QStringLiteral("snapshots")) + QStringLiteral("/portrait.png");
    ASSERT_EQ(player->snapshot(path), NLE_OK);
    const QImage written(path);
    for (const double x : {0.05, 0.95}) {
        const QColor bar = colourAt(written, x, 0.5);
        EXPECT_EQ(bar.alpha(), 255) << x;
        EXPECT_TRUE(near(bar, kBlack, 4)) << x << " " << bar.name().toStdString();
    }
}

// A red picture of `width` by `height` whose top left quarter is blue, 4:2:0 as most media.
QString cornerFileOfSize(int width, int height)
{
    return ffmpegFile(QStringLiteral("corner-%1x%2.mkv").arg(width).arg(height),
                      {"-f", "lavfi", "-i",
                       QStringLiteral("color=c=red:s=%1x%2:r=25:d=1,drawbox=x=0:y=0:w=%3:h=%4:color=blue:t=fill")
                           .arg(width)
                           .arg(height)
                           .arg(width / 2)
                           .arg(height / 2),
                       "-pix_fmt", "yuv420p", "-c:v", "ffv1"});
}

TEST_F(Playback, APictureLargerThanItsMediaShowsTheWholeFrameAsAnExportWould)
{
    // Media wide, four by three and portrait in the wide project, on the main track or laid
    // over a blue one whole or in a quarter, drawn larger than the media: the preview makes
    // these pictures its own way, and must place them as the exact pictures do.
    struct Case {
        QSize media;
        QRectF overlay;  // none: on the main track
    };
    const Case cases[] = {{{160, 90}, {}},
                          {{160, 120}, {}},
                          {{90, 160}, {}},
                          {{160, 90}, {0.5, 0.5, 1.0, 1.0}},
                          {{160, 120}, {0.3, 0.3, 0.5, 0.5}},
                          {{90, 160}, {0.6, 0.5, 0.4, 0.8}}};
    render::StreamSource::attach();  // for the exact pictures
    const QSize size(480, 270);
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.media.width() << "x" << test.media.height() << " over "
                                        << test.overlay.width());
        Timeline shown;
        const QString path = cornerFileOfSize(test.media.width(), test.media.height());
        if (test.overlay.isEmpty()) {
            shown.addFile(shown.main.get(), NLE_CLIP_VIDEO, path)->SetSourceEnd(1000);
        } else {
            shown.addFile(shown.main.get(), NLE_CLIP_VIDEO, mediaFile("blue", 660, 1000))->SetSourceEnd(1000);
            ComPtr<IClip> cover = shown.addFile(shown.pip.get(), NLE_CLIP_PIP_VIDEO, path);
            cover->SetSourceEnd(1000);
            placeOverlay(cover.get(), test.overlay.x(), test.overlay.y(), test.overlay.width(), test.overlay.height());
        }
        const QImage exact = timelinePicture(shown.program.get(), 400, size);
        ComPtr<IMediaStream> video, audio;
        shown.program->GetVideoStream(video.put());
        shown.program->GetAudioStream(audio.put());
        MyPlayer shower;
        playback::PlayerSurface* view = shower.playerView(shower.createOriginPlayer(QRect(QPoint(0, 0), size), &host));
        shower.setResource(streams(video.get(), audio.get(), kTimelineStreams));
        shower.seek(0.4);
        // A grid of points, each well inside one colour of the exact picture.
        const auto matches = [&] {
            const QImage picture = view->picture();
            if (picture.size() != size)
                return false;
            for (double y = 0.05; y < 1.0; y += 0.1) {
                for (double x = 0.05; x < 1.0; x += 0.1) {
                    if (!near(colourAt(picture, x, y), colourAt(exact, x, y), 32))
                        return false;
                }
            }
            return true;
        };
        EXPECT_TRUE(testsupport::waitUntil(matches, kPlayTimeout));
    }
}

TEST_F(Playback, AnEmptyTimelineEndsAtOnceAndStaysBlack)
{
    load();
    EXPECT_DOUBLE_EQ(player->length(), 0.0);
    EXPECT_TRUE(surface()->isBlackFrame());
    player->play();
    ASSERT_TRUE(stopped(1));
    EXPECT_TRUE(player->isStop());
    player->seek(5.0);
    player->seek(-1.0);
    player->stop();
    player->stop();
    EXPECT_TRUE(player->isStop());
    EXPECT_DOUBLE_EQ(player->progress(), 0.0);
}

TEST_F(Playback, AClipWhoseFileIsGoneShowsBlackAndPlaysToTheEnd)
{
    const QString path = testsupport::makeScratchFolder(QStringLiteral("gone")) + QStringLiteral("/gone.mkv");
    ASSERT_TRUE(QFile::copy(mediaFile("red", 440, 1000), path));
    addClip(path, 0, 400);
    ASSERT_TRUE(QFile::remove(path));
    load();
    player->seek(0.2);
    ASSERT_TRUE(shows(kBlack));
    player->play();
    ASSERT_TRUE(stopped(1));
}

TEST_F(Playback, SeeksOutsideTheWindowAndRepeatedStopsAreHarmless)
{
    loadRedThenBlue();
    player->seek(-3.0);
    EXPECT_TRUE(reachesProgress(0.0));
    ASSERT_TRUE(shows(kRed));
    player->seek(100.0);
    EXPECT_TRUE(reachesProgress(0.76));  // the window's last frame
    ASSERT_TRUE(shows(kBlue));
    player->play();
    player->stop();
    player->stop();
    EXPECT_TRUE(player->isStop());
    player->releasePlayer();
    player->releasePlayer();
    EXPECT_TRUE(player->isStop());
}

TEST_F(Playback, WithTheSoundDetachedThePicturesStillPlayToTheEnd)
{
    loadRedThenBlue();
    player->setAudioStreamNULL();
    EXPECT_TRUE(player->isAudioStreamNULL());
    player->play();
    ASSERT_TRUE(stopped(1));
    EXPECT_TRUE(near(colourAt(surface()->picture(), 0.5, 0.5), kBlue));
}

TEST_F(Playback, APlayWindowShowsAndPlaysOnlyItsPart)
{
    loadRedThenBlue();
    player->setPlayTime(0.4, 0.4);
    player->setAutoSeekTo0(false);
    player->seek(0.0);
    ASSERT_TRUE(shows(kBlue));  // the window starts where the blue clip does
    double highest = 0.0;
    QObject::connect(player.get(), &MyPlayer::progressChanged,
                     [&](double progress) { highest = std::max(highest, progress); });
    player->resume();
    ASSERT_TRUE(stopped(1));
    EXPECT_DOUBLE_EQ(highest, 0.4);
    EXPECT_TRUE(near(colourAt(surface()->picture(), 0.5, 0.5), kBlue));
}

TEST_F(Playback, AnUpdateRedrawsTheFrameFromTheEditedModel)
{
    loadRedThenBlue();
    player->seek(0.2);
    ASSERT_TRUE(shows(kRed));
    ComPtr<IClip> cover = timeline.addClip(timeline.pip.get(), NLE_CLIP_PIP_VIDEO,
                                           fileResource(mediaFile("blue", 660, 1000), 1000).get(), 0);
    cover->SetSourceEnd(800);
    placeOverlay(cover.get(), 0.5, 0.5, 1.0, 1.0);
    player->update();
    ASSERT_TRUE(shows(kBlue));
}

TEST_F(Playback, ALongTimelinesFirstPictureComesFromTheClipsThereAndEveryLaterOneFromTheWholeTimeline)
{
    // Clips of 0.2 s, red and blue in turn, enough for the first picture to be made from a
    // graph of the clips at the playhead alone.
    const ComPtr<INLEResource> red = fileResource(mediaFile("red", 440, 1000), 1000);
    const ComPtr<INLEResource> blue = fileResource(mediaFile("blue", 660, 1000), 1000);
    for (std::size_t index = 0; index < render::StreamGraph::kFocusedBuildClips; ++index) {
        const auto position = static_cast<int64_t>(index) * 200;
        timeline.addClip(timeline.main.get(), NLE_CLIP_VIDEO, (index % 2 ? blue : red).get(), position)
            ->SetSourceEnd(200);
    }
    load();
    player->seek(20.0);
    ASSERT_TRUE(shows(kRed));
    player->seek(0.3);
    EXPECT_TRUE(shows(kBlue));
    player->seek(39.9);
    EXPECT_TRUE(shows(kBlue));
    player->resume();
    EXPECT_TRUE(stopped(1));
}

TEST_F(Playback, NoReportArrivesWhileTheCallbackIsOff)
{
    loadRedThenBlue();
    player->seek(0.4);
    ASSERT_TRUE(shows(kBlue));
    ASSERT_TRUE(reachesProgress(0.4));
    player->disablePlayerCallBack(true);
    player->backward();  // the last red frame, reported to no one
    ASSERT_TRUE(shows(kRed));
    testsupport::waitUntil([] { return false; }, 100);
    EXPECT_DOUBLE_EQ(player->progress(), 0.4);
    player->disablePlayerCallBack(false);
    player->backward();
    EXPECT_TRUE(reachesProgress(0.36));
}

TEST_F(Playback, ALibraryMediaFilePlaysThroughTheVideoChain)
{
    ComPtr<INLEResource> file = fileResource(mediaFile("blue", 660, 1000), 1000);
    ComPtr<IMediaStream> video, audio;
    ASSERT_EQ(file->GetStreams(video.put(), audio.put()), NLE_OK);
    QVariantMap resource = streams(video.get(), audio.get(), kResourceStreams);
    resource.insert(kResourceTypeKey, 1);
    double announced = -1;
    QObject::connect(player.get(), &MyPlayer::lengthChanged, [&](double length) { announced = length; });
    player->setResource(resource);
    EXPECT_DOUBLE_EQ(announced, 1.0);
    player->seek(0.5);
    ASSERT_TRUE(shows(kBlue));
    player->resume();
    ASSERT_TRUE(stopped(1));
}

TEST_F(Playback, AClipStreamPlaysTheClipAlone)
{
    addClip(mediaFile("red", 440, 1000), 0, 400);
    const ComPtr<IMediaStream> blue = addClip(mediaFile("blue", 660, 1000), 400, 400).as<IMediaStream>();
    ASSERT_TRUE(blue);
    player->setResource(streams(blue.get(), nullptr, kClipStreams));
    EXPECT_DOUBLE_EQ(player->length(), 0.4);
    player->seek(0.0);
    ASSERT_TRUE(shows(kBlue));
    player->resume();
    ASSERT_TRUE(stopped(1));
}

TEST_F(Playback, PicturesMadeTooSlowlyAreDroppedAndTheClockKeepsTime)
{
    const OnTwoProcessors twoProcessors;
    loadRedUnderSlowEffect();
    player->setAutoSeekTo0(false);
    std::vector<double> positions;
    QObject::connect(player.get(), &MyPlayer::progressChanged, [&](double progress) { positions.push_back(progress); });
    QElapsedTimer timer;
    timer.start();
    player->play();
    ASSERT_TRUE(stopped(1));
    const double seconds = timer.elapsed() / 1000.0;

    // 2 s of timeline and the time to start (the eight pictures made before playing, four on
    // each render thread: 6 s), not the half a minute and more it takes when the sound waits
    // for the pictures (50 of them, two at a time).
    EXPECT_LT(seconds, 11.0) << positions.size() << " pictures shown";
    EXPECT_DOUBLE_EQ(player->progress(), 2.0);
    EXPECT_LT(positions.size(), 40u);  // most of the 50 frames dropped
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
}
