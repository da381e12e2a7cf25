// SPDX-License-Identifier: GPL-3.0-or-later
// The preview pane on a generated 2 s clip on a timeline, with real playback (SDL's silent
// sound driver, the offscreen platform): merged loads, play windows, the position broadcast,
// buttons, keys, slider drags, full screen and snapshots. No assertion depends on speed beyond
// the pane's own waits.

#include "RenderFixtures.h"

#include "engine/com/TimeString.h"
#include "model/core/StreamKind.h"
#include "engine/interfaces/IMediaStream.h"
#include "engine/interfaces/IVideoFrameSource.h"
#include "engine/library/LibraryFolder.h"
#include "engine/media/MediaFileResource.h"
#include "engine/program/MediaStream.h"
#include "engine/program/Program.h"
#include "engine/render/MltRuntime.h"
#include "engine/render/StreamSource.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "platform/Bundle.h"
#include "platform/DialogService.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "player/MyMusicImageView.h"
#include "player/MyPlayer.h"
#include "player/PlayerBackgroundView.h"
#include "player/PlayerProgressView.h"
#include "player/PlayerSurface.h"
#include "player/PlayerViewController.h"
#include "player/PlayerViewControllerDelegate.h"
#include "player/SnapshotFiles.h"
#include "support/LoggedLines.h"
#include "support/TestEnvironment.h"
#include "toolkit/ImageButton.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QDir>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>
#include <vector>

using namespace rendertest;

namespace {

// A limit in milliseconds for waits on real playback. A slow machine only makes a test longer,
// until this is passed and the test fails.
constexpr int kPlayTimeout = 20'000;
constexpr int kTimelineStreams = toStored(StreamKind::Timeline);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
constexpr int kResourceStreams = toStored(StreamKind::Resource);

// Builds the resource map the pane takes. A null stream gets no key at all, which is how a request
// for sound only or pictures only looks.
QVariantMap streams(IMediaStream* video, IMediaStream* audio, int type)
{
    QVariantMap map{{kStreamTypeKey, type}};
    if (video)
        map.insert(kVideoStreamKey, QVariant::fromValue(ComObject::comObjectWithPointer(video)));
    if (audio)
        map.insert(kAudioStreamKey, QVariant::fromValue(ComObject::comObjectWithPointer(audio)));
    return map;
}

// The condition never holds, so the whole time passes while events are still handled. A plain
// sleep would keep the pane's timers from firing, and a load that should not come could go
// unnoticed.
void pause(int milliseconds)
{
    testsupport::waitUntil([] { return false; }, milliseconds);
}

// Counts what the pane tells the main window.
struct Delegate : PlayerViewControllerDelegate {
    void playerOfPlayerViewControllerIsUsed(PlayerViewController*) override { ++used; }
    void playerWillStart() override { calls << QStringLiteral("willStart"); }
    void playerWillPaused() override { calls << QStringLiteral("willPause"); }
    void playerPaused() override { calls << QStringLiteral("paused"); }
    void playerBackOrNextFrame(bool next) override
    {
        calls << (next ? QStringLiteral("next") : QStringLiteral("back"));
    }
    void PlayerWillEnterFullScreen() override { calls << QStringLiteral("enter"); }
    void playerWillExitFullScreen() override { calls << QStringLiteral("exit"); }
    int used = 0;
    QStringList calls;
};

// Records alerts instead of showing them.
struct Alerts : platform::DialogService {
    // Takes the place of the dialog service while it lives. The destructor has to take it out
    // again, or later alerts would go to a destroyed object.
    Alerts() { install(this); }
    ~Alerts() override { install(nullptr); }
    void showAlert(const platform::AlertText& alert) override
    {
        shown << alert.message + QLatin1Char('|') + alert.informative;
    }
    QString chooseFolder(const platform::PanelStart&) override { return {}; }
    QStringList shown;
};

// Holds one pane on a timeline with a 2 s clip, whose file supplies both picture and sound.
// Members are destroyed in reverse order, so the pane goes before its delegate, the streams and
// the timeline it plays. Tests follow it through `loads`, `broadcasts` and the delegate's calls.
class PreviewPane : public ::testing::Test {
protected:
    void SetUp() override
    {
        ComPtr<IClip> picture = timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("red", 440));
        ComPtr<IClip> sound = timeline.addFile(timeline.linkedSound.get(), NLE_CLIP_AUDIO, mediaFile("red", 440));
        timeline.program->GetVideoStream(video.put());
        timeline.program->GetAudioStream(audio.put());
        clip = streams(video.get(), audio.get(), kTimelineStreams);
        soundOnly = streams(nullptr, audio.get(), kTimelineStreams);

        pane.setDelegate(&delegate);
        pane.resize(640, 420);
        pane.show();
        QObject::connect(&pane, &PlayerViewController::resourceLoaded, [this](bool replaced) {
            ++loads;
            replacedStreams = replaced;
            // Takes the latest position known when the load is reported, so it relies on the pane
            // announcing the position first. With no broadcast yet the index is -1, and value()
            // gives a default position instead of failing.
            loadBroadcast = broadcasts.value(broadcasts.size() - 1);
        });
        positionObserver = notice::PlayerPosDidChanged.observe(
            platform::notificationObject(&pane),
            [this](const PlayerPosition& position) { broadcasts.append(position); });
    }
    // The observer writes into this fixture, so it must be gone before the fixture is.
    void TearDown() override { platform::NotificationCenter::defaultCenter().removeObserver(positionObserver); }

    // Requests `resource` and waits for its load.
    void load(const QVariantMap& resource, double begin = 0, double length = -1, double seek = 0, bool play = false)
    {
        // The count is taken before the request, so even a load that ends at once is seen. A
        // failed ASSERT_TRUE leaves only this helper: the calling test goes on.
        const int before = loads;
        pane.setPlayerResource(resource, {.begin = begin, .length = length, .seek = seek, .autoPlay = play});
        ASSERT_TRUE(testsupport::waitUntil([&] { return loads > before; }));
    }
    // Finds a child by its object name, as an ImageButton unless another type is given. A missing
    // child is reported and then returned as null, so using the result would crash after the
    // message.
    template <class Widget = ImageButton>
    Widget* child(const char* name)
    {
        auto* widget = pane.findChild<Widget*>(QLatin1String(name));
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    MyPlayer& player() { return *pane.player(); }
    // The pane's player view. (Its id is 1 only in a process of its own: ids count per process.)
    playback::PlayerSurface* surface() { return pane.playerView()->findChild<playback::PlayerSurface*>(); }
    // The state alone could be set before anything moves; a progress above 0 shows that the play
    // time really runs.
    bool playing()
    {
        return testsupport::waitUntil([&] { return player().isPlay() && player().progress() > 0; }, kPlayTimeout);
    }

    Timeline timeline;
    ComPtr<IMediaStream> video, audio;
    QVariantMap clip, soundOnly;
    Delegate delegate;
    PlayerViewController pane;
    int loads = 0;
    bool replacedStreams = false;
    QList<PlayerPosition> broadcasts;
    // The position announced at the end of the last load.
    PlayerPosition loadBroadcast;
    platform::NotificationCenter::ObserverId positionObserver = 0;
};

}  // namespace

TEST_F(PreviewPane, ItsPlayerViewIsInThePane)
{
    playback::PlayerSurface* surface = player().nativeView();
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->parentWidget(), pane.playerView());
}

// A request after a quiet while is loaded on the next turn of the event loop, without a wait;
// requests for other streams that keep coming after it end in one load of the last,
// kLoadDelayMs after it.
TEST_F(PreviewPane, ARequestLoadsAtOnceAndABurstAfterItEndsInOneLoadOfTheLast)
{
    // Two streams with no resource behind them: enough to be loaded and counted, and as different
    // objects they make each request one for other streams.
    const auto standIn = engine::MediaStream::forResource(nullptr, engine::StreamKind::Video, 1000);
    const auto otherStandIn = engine::MediaStream::forResource(nullptr, engine::StreamKind::Video, 2000);
    pane.setPlayerResource(streams(standIn.get(), nullptr, kResourceStreams),
                           {.begin = 0, .length = -1, .seek = 0, .autoPlay = false});
    EXPECT_TRUE(pane.hasPendingResource());
    // A single turn of the event loop, with no waiting, has to be enough for the first load.
    QApplication::processEvents();
    EXPECT_EQ(loads, 1) << "the first request waited";
    EXPECT_FALSE(pane.hasPendingResource());

    QElapsedTimer sinceLast;
    pane.setPlayerResource(streams(otherStandIn.get(), nullptr, kResourceStreams),
                           {.begin = 0, .length = -1, .seek = 0, .autoPlay = true});
    pause(100);
    pane.setPlayerResource(clip, {.begin = 0, .length = -1, .seek = 0.5, .autoPlay = false});
    // Started after the last request, so the measured time can fall slightly short of the real
    // wait. Together with the rounding to whole milliseconds this is why 1 ms is allowed below.
    sinceLast.start();
    EXPECT_TRUE(pane.hasPendingResource());
    ASSERT_TRUE(testsupport::waitUntil([&] { return loads > 1; }));
    EXPECT_GE(sinceLast.elapsed(), PlayerViewController::kLoadDelayMs - 1);
    // Leaves time for a load of the middle request to turn up, which would make three.
    pause(400);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(delegate.used, 2);
    EXPECT_TRUE(PlayerViewController::isSamePlayResource(pane.playResource(), clip));
    EXPECT_EQ(pane.currentPlayResourceType(), StreamKind::Timeline);
    // The middle request asked to play and the last did not; the last one counts here too.
    EXPECT_FALSE(player().isPlay());

    pane.setPlayerResource(streams(standIn.get(), nullptr, kResourceStreams),
                           {.begin = 0, .length = -1, .seek = 0, .autoPlay = false});
    // Cancelled before the event loop turns, so even a request that would load at once never does.
    pane.cancelPlayerResource();
    pause(400);
    EXPECT_EQ(loads, 2);
}

// A request for the streams shown (a seek in them, the picture after an edit) builds no graph
// and is loaded on the next turn of the event loop even right after a load, and again after it.
TEST_F(PreviewPane, ARequestForTheStreamsShownNeverWaits)
{
    load(clip);
    for (const double seek : {0.2, 0.4}) {
        const int before = loads;
        pane.setPlayerResource(clip, {.begin = 0, .length = -1, .seek = seek, .autoPlay = false});
        QApplication::processEvents();
        EXPECT_EQ(loads, before + 1) << "the request for " << seek << " s waited";
        EXPECT_FALSE(pane.hasPendingResource());
        // The player may settle slightly beside the time asked for, so a difference of up to 0.021
        // s passes.
        EXPECT_NEAR(player().progress(), seek, 0.021);
    }
}

TEST_F(PreviewPane, RequestsWithoutStreamsAreIgnored)
{
    // Three ways of having no stream: an empty map, a map with only the type, and a stream key
    // with an invalid value. None may leave a request pending.
    pane.setPlayerResource({}, {.begin = 0, .length = -1, .seek = 0, .autoPlay = true});
    pane.setPlayerResource({{kStreamTypeKey, kTimelineStreams}},
                           {.begin = 0, .length = -1, .seek = 0, .autoPlay = true});
    pane.setPlayerResource({{kVideoStreamKey, QVariant()}}, {.begin = 0, .length = -1, .seek = 0, .autoPlay = true});
    EXPECT_FALSE(pane.hasPendingResource());
    load(clip);
    // An empty request does not unload anything: the clip loaded before stays the current
    // resource.
    pane.setPlayerResource({}, {.begin = 0, .length = -1, .seek = 0, .autoPlay = false});
    EXPECT_FALSE(pane.hasPendingResource());
    EXPECT_TRUE(PlayerViewController::isSamePlayResource(pane.playResource(), clip));
}

TEST_F(PreviewPane, TheSameStreamsAreNotReplaced)
{
    load(clip);
    EXPECT_TRUE(replacedStreams);
    QVariantMap sameStreams = clip;
    sameStreams.insert(kStreamTypeKey, kResourceStreams);  // only the streams count
    // Although the streams are kept, the new play window has to be taken over.
    load(sameStreams, 0.5, 1.0, 0.2);
    EXPECT_FALSE(replacedStreams);
    EXPECT_DOUBLE_EQ(player().playBegin(), 0.5);
    EXPECT_DOUBLE_EQ(player().length(), 1.0);
    // The sound stream is the same as before, but a missing picture stream already makes it
    // another resource.
    load(soundOnly);
    EXPECT_TRUE(replacedStreams);
}

// The timeline asks for its streams again after every change of its length: the program
// hands out new stream objects, but they show the same timeline, so the player keeps its streams
// (and the graph it built) and only takes the new length and position.
TEST_F(PreviewPane, TheTimelineAskedAgainAfterAnEditKeepsThePlayersStreams)
{
    load(clip, 0, -1, 0.5);
    EXPECT_TRUE(replacedStreams);
    // The blue clip starts at 2000 ms, behind the red one, so the timeline grows from 2 to 4 s and
    // the picture at 3.0 s has to be blue. A player still showing the old timeline could not get
    // there.
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("blue", 660), 2000);
    ComPtr<IMediaStream> videoAgain, audioAgain;
    timeline.program->GetVideoStream(videoAgain.put());
    timeline.program->GetAudioStream(audioAgain.put());
    load(streams(videoAgain.get(), audioAgain.get(), kTimelineStreams), 0, -1, 3.0);
    EXPECT_FALSE(replacedStreams);
    EXPECT_DOUBLE_EQ(player().length(), 4.0);
    EXPECT_DOUBLE_EQ(player().playBegin(), 0.0001);
    // The picture arrives some time after the load is reported, so it is waited for and not read
    // at once.
    EXPECT_TRUE(testsupport::waitUntil([&] { return near(colourAt(surface()->picture(), 0.5, 0.5), kBlue); }));

    Timeline other;
    ComPtr<IMediaStream> otherVideo;
    other.program->GetVideoStream(otherVideo.put());
    // The sound still comes from the first timeline; another program's pictures alone are enough
    // to replace the streams.
    load(streams(otherVideo.get(), audioAgain.get(), kTimelineStreams));
    EXPECT_TRUE(replacedStreams);
}

TEST_F(PreviewPane, ALoadAtOnceReplacesAPendingRequestWithoutTheWait)
{
    pane.setPlayerResource(soundOnly, {.begin = 0, .length = -1, .seek = 0, .autoPlay = true});
    // This load is done when the call returns, so the count is checked without turning the event
    // loop.
    pane.loadPlayerResourceNow(clip, {.begin = 0, .length = -1, .seek = 0.5, .autoPlay = false});
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(pane.hasPendingResource());
    EXPECT_TRUE(PlayerViewController::isSamePlayResource(pane.playResource(), clip));
    EXPECT_TRUE(testsupport::waitUntil([&] { return near(colourAt(surface()->picture(), 0.5, 0.5), kRed); }));
    // Waits beyond the delay of the request dropped above, which would otherwise bring a second
    // load. That request also asked to play, so a playing player would show that part of it
    // survived.
    pause(PlayerViewController::kLoadDelayMs + 100);
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(player().isPlay());
}

// The player builds the graph of a timeline loaded at once on its own thread while the main
// thread goes on: an edit made before that build ends (while it waits for the model, or racing
// it) shows in the picture.
TEST_F(PreviewPane, AnEditMadeWhileTheFirstGraphIsBuiltShows)
{
    for (const bool buildWaitsForTheModel : {true, false}) {
        SCOPED_TRACE(buildWaitsForTheModel);
        ComPtr<IClip> cover;
        {
            auto& program = dynamic_cast<engine::Program&>(*timeline.program);
            // Holding the program's lock keeps the player's thread from reading the model. The
            // lock is recursive, so this thread can still edit under it. It is released at the end
            // of the block, before the wait for the picture, which could not end while the build
            // is held up.
            std::unique_lock<std::recursive_mutex> held;
            if (buildWaitsForTheModel)
                held = program.lock();
            pane.loadPlayerResourceNow(clip, {.begin = 0, .length = -1, .seek = 0.2, .autoPlay = false});
            // Gives the player's thread time to begin: it then waits for the lock or is already
            // building.
            pause(50);
            cover = timeline.addFile(timeline.pip.get(), NLE_CLIP_PIP_VIDEO, mediaFile("blue", 660), 0);
            placeOverlay(cover.get(), 0.5, 0.5, 1.0, 1.0);
        }
        // A racing build may have read the model before the edit, so a new picture is asked for. A
        // build held up by the lock reads the model only after the edit and has to show it without
        // being asked.
        if (!buildWaitsForTheModel)
            player().update();  // as the window asks after every edit
        EXPECT_TRUE(testsupport::waitUntil([&] { return near(colourAt(surface()->picture(), 0.5, 0.5), kBlue); }));
        timeline.pip->RemoveClip(cover.get());
        player().update();
        // The second round must start from red, or the blue left from the first would pass as its
        // result.
        ASSERT_TRUE(testsupport::waitUntil([&] { return near(colourAt(surface()->picture(), 0.5, 0.5), kRed); }));
    }
}

// A pane closed while its player still builds the first graph, its project emptied right
// after: no crash, and nothing left behind (the sanitized build checks).
TEST_F(PreviewPane, APaneClosedWhileItsGraphIsBuiltLeavesNothingBehind)
{
    auto other = std::make_unique<PlayerViewController>();
    other->resize(320, 200);
    other->show();
    other->loadPlayerResourceNow(clip, {.begin = 0, .length = -1, .seek = 0, .autoPlay = false});
    // No event is handled between the load and this, so the pane goes while its player's thread
    // can still be at work on the graph.
    other.reset();
    ComPtr<IClip> first;
    ASSERT_EQ(timeline.main->GetClip(0, first.put()), NLE_OK);
    // Takes away the only clip in the picture track, so anything of the closed pane that still
    // read the timeline would meet a clip that is gone.
    EXPECT_EQ(timeline.main->RemoveClip(first.get()), NLE_OK);
    EXPECT_FALSE(pane.hasPendingResource());
}

TEST_F(PreviewPane, PlayWindowsAndSeeks)
{
    EXPECT_DOUBLE_EQ(PlayerViewController::getLengthFromStreams(clip), 2.0);
    struct Case {
        double begin, length, seek, wantBegin, wantLength;
        qint64 shownMs;
    };
    // A window over the whole stream begins at 0.0001, whether its length is left open with -1 or
    // given as 2.0. A shorter window begins exactly where asked.
    const Case cases[] = {
        {0, -1, 0.5, 0.0001, 2.0, 500},  // the whole stream
        {0, 2.0, 0, 0.0001, 2.0, 0},     // the whole stream, given
        {0, -1, 7, 0.0001, 2.0, 2000},   // past the end: the end
        {0, 1.0, 0, 0, 1.0, 0},          // a shorter window starts at 0
        {0.5, 1.0, -3, 0.5, 1.0, 0},     // a seek before the start shows the start
        {0, 0.02, 1, 0, 0.02, 20},       // too short to play: black
    };
    for (const Case& c : cases) {
        load(clip, c.begin, c.length, c.seek);
        EXPECT_DOUBLE_EQ(player().playBegin(), c.wantBegin) << c.begin << " " << c.length;
        EXPECT_DOUBLE_EQ(player().length(), c.wantLength) << c.begin << " " << c.length;
        // Milliseconds from the start of the window: a seek to 7 s in 2 s gives 2000, and a seek
        // to -3 gives 0 although that window begins at 0.5 s.
        EXPECT_EQ(loadBroadcast.position, c.shownMs) << c.seek;
        EXPECT_EQ(loadBroadcast.kind, StreamKind::Timeline);
    }
    // Still about the last case, whose window of 0.02 s is loaded at this point.
    EXPECT_TRUE(surface()->isBlackFrame());
    EXPECT_FALSE(child("btnForPlay")->isEnabled());
}

// A library effect or transition played alone (a tile chosen in the library) shows the effect
// over the sample meadow, or the transition from the meadow's blue sky to the evening's red one:
// the colours at a point of the sky, in the order they must come.
TEST_F(PreviewPane, ALibraryEffectOrTransitionPlaysOverTheSamplePictures)
{
    // The skies are told apart by comparing red with blue, which needs no exact colours. The limit
    // on the lightness keeps dark pictures from counting as a sky.
    const auto blueSky = [](const QColor& sky) { return sky.blue() > sky.red() + 40 && sky.lightness() > 100; };
    const auto warmSky = [](const QColor& sky) { return sky.red() > sky.blue() + 10 && sky.lightness() > 70; };
    struct Case {
        const char* folder;
        int32_t kind;
        const char* name;
        std::vector<std::function<bool(const QColor&)>> skies;
    };
    const Case cases[] = {{"EffectPlug", NLE_RESOURCE_EFFECT, "Sepia", {warmSky}},
                          {"Transitions", NLE_RESOURCE_TRANSITION, "Dissolve", {blueSky, warmSky}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ComPtr<INLEResource>> items;
        const QString folder = platform::Bundle::mainBundle().resourcePath() + QStringLiteral("/library/") + c.folder;
        ASSERT_TRUE(engine::LibraryFolder::load({folder}, c.kind, &items));
        // The folder gives all items of its kind in a list, so the wanted one is found by name;
        // one whose name cannot be read is passed over.
        const auto item = std::find_if(items.begin(), items.end(), [&](const ComPtr<INLEResource>& resource) {
            const wchar_t* name = nullptr;
            return resource->GetName(&name) == NLE_OK && QString::fromWCharArray(name) == QLatin1String(c.name);
        });
        ASSERT_NE(item, items.end());
        ComPtr<IMediaStream> picture, sound;
        ASSERT_EQ((*item)->GetStreams(picture.put(), sound.put()), NLE_OK);
        load(streams(picture.get(), nullptr, kResourceStreams), 0, -1, 0, true);
        // The waits follow one another, so for the transition a warm sky counts only after a blue
        // one was seen. A transition running backwards would stay blue at its end and fail.
        for (const auto& sky : c.skies)
            EXPECT_TRUE(
                testsupport::waitUntil([&] { return sky(colourAt(surface()->picture(), 0.5, 0.3)); }, kPlayTimeout));
    }
}

TEST_F(PreviewPane, ALoadPlaysOnlyWhenAsked)
{
    load(clip, 0, -1, 0, true);
    ASSERT_TRUE(playing());
    // The player is playing when this load comes, so a load that does not ask for playing has to
    // pause it and not just leave its state alone.
    load(clip, 0, -1, 1.0, false);
    EXPECT_TRUE(player().isPause());
    load(clip, 0, -1, 0.2, true);
    EXPECT_TRUE(player().isPlay());  // a paused player resumes
}

TEST_F(PreviewPane, SoundWithoutPicturesShowsTheCoverWithoutSnapshotOrFullScreen)
{
    // Without pictures the cover takes the place of the player view, and the two buttons that need
    // a picture are off. Loading the clip afterwards has to turn all of this back.
    load(soundOnly);
    EXPECT_TRUE(child<MyMusicImageView>("musicImage")->isVisible());
    EXPECT_FALSE(pane.playerView()->isVisible());
    EXPECT_TRUE(child("btnForPlay")->isEnabled());
    EXPECT_FALSE(child("btnForSnapshot")->isEnabled());
    EXPECT_FALSE(child("btnForFullscreen")->isEnabled());

    load(clip);
    EXPECT_FALSE(child<MyMusicImageView>("musicImage")->isVisible());
    EXPECT_TRUE(pane.playerView()->isVisible());
    EXPECT_TRUE(child("btnForSnapshot")->isEnabled());
    EXPECT_TRUE(child("btnForFullscreen")->isEnabled());
    // Takes effect at once, without another load, and on both ways in: the button, and the double
    // click, which the player view follows only when it needs full screen mode.
    pane.setAllowFullScreen(false);
    EXPECT_FALSE(child("btnForFullscreen")->isEnabled());
    EXPECT_FALSE(pane.playerView()->needFullScreenMode());
}

TEST_F(PreviewPane, PositionsAreBroadcastOnTheTenMillisecondGrid)
{
    load(clip);
    auto* slider = child<PlayerProgressView>("progressBar");
    EXPECT_EQ(slider->length(), 2000);
    // The nearest multiple of ten is sent, with a five going up: 1234 gives 1230, 1235 gives 1240,
    // and 1999 gives 2000.
    const std::pair<qint64, qint64> cases[] = {{1234, 1230}, {1235, 1240}, {4, 0}, {5, 10}, {1999, 2000}};
    for (const auto& [position, broadcast] : cases) {
        broadcasts.clear();
        slider->setPos(position);
        // One move of the slider makes exactly one broadcast; the list was emptied just before, so
        // the load's own are not counted.
        ASSERT_EQ(broadcasts.size(), 1) << position;
        EXPECT_EQ(broadcasts.first().position, broadcast);
        // The length goes out in seconds, while the position and the slider's length of 2000 are
        // in milliseconds.
        EXPECT_EQ(broadcasts.first().length, 2);
        EXPECT_EQ(broadcasts.first().kind, StreamKind::Timeline);
    }
}

TEST_F(PreviewPane, TheSlidersAndLabelsFollowThePlayer)
{
    load(clip, 0, -1, 0, true);
    auto* slider = child<PlayerProgressView>("progressBar");
    ASSERT_TRUE(testsupport::waitUntil([&] { return slider->pos() >= 400; }, kPlayTimeout));
    // No event is handled between the two reads, so the full screen bar's slider has to be moved
    // in the same step as the pane's.
    EXPECT_EQ(child<PlayerProgressView>("fullProgressBar")->pos(), slider->pos());
    // This label shows the whole length, not the position. The text of the other depends on the
    // moment it is read, so it is only checked to be there.
    EXPECT_EQ(child<QLabel>("lblForLeftTime")->text(), stringWithTime(2.0));
    EXPECT_FALSE(child<QLabel>("lblForLostTime")->text().isEmpty());
    // At the end the player goes back to the first frame and the play button shows "play".
    ASSERT_TRUE(testsupport::waitUntil([&] { return player().isStop(); }, kPlayTimeout));
    // The slider may follow the player's state a little later, so it has a wait of its own.
    ASSERT_TRUE(testsupport::waitUntil([&] { return slider->pos() == 0; }));
    EXPECT_EQ(child("btnForPlay")->toolTip(), QStringLiteral("Play"));
}

TEST(PreviewPaneTables, ButtonsAreEnabledByLengthPositionAndPicture)
{
    struct Case {
        double length, progress;
        bool video, allow;
        bool play, next, back, fullScreen, snapshot;
    };
    // Steps are off within 0.04 s of an end: in 2 s, next works at 1.98 but not at 1.99, and back
    // works at 0.04 but not at 0.03. A length of 0.04 turns everything off, 0.08 does not. Without
    // a picture full screen and snapshot are off; not allowing full screen affects that button
    // alone.
    const Case cases[] = {
        {0, 0, true, true, false, false, false, false, false},
        {0.04, 0, true, true, false, false, false, false, false},
        {0.08, 0, true, true, true, true, false, true, true},
        {2, 0.04, true, true, true, true, true, true, true},
        {2, 1.98, true, true, true, true, true, true, true},
        {2, 1.99, true, true, true, false, true, true, true},
        {2, 0.03, false, true, true, true, false, false, false},
        {2, 1, true, false, true, true, true, false, true},
    };
    for (const Case& c : cases) {
        const auto e = PlayerViewController::enablingFor(c.length, c.progress, c.video, c.allow);
        EXPECT_EQ(e.play, c.play) << c.length << " " << c.progress;
        EXPECT_EQ(e.next, c.next) << c.length << " " << c.progress;
        EXPECT_EQ(e.back, c.back) << c.length << " " << c.progress;
        EXPECT_EQ(e.fullScreen, c.fullScreen) << c.length << " " << c.progress;
        EXPECT_EQ(e.snapshot, c.snapshot) << c.length << " " << c.progress;
    }
}

TEST(PreviewPaneTables, ThePictureFitsTheProjectsShape)
{
    // Shape 0 is 16:9: 300 high gives 300 x 16 / 9 = 1600 / 3 wide, and 400 wide gives 225 high
    // with (400 - 225) / 2 = 87.5 above. Shape 1 is 4:3: 400 x 300, centred in both areas. With 2
    // the picture fills the area as it is.
    const std::tuple<QRectF, int, QRectF> cases[] = {
        {QRectF(0, 0, 800, 300), 0, QRectF(400 - 800.0 / 3, 0, 1600.0 / 3, 300)},
        {QRectF(0, 0, 400, 400), 0, QRectF(0, 87.5, 400, 225)},
        {QRectF(0, 0, 800, 300), 1, QRectF(200, 0, 400, 300)},
        {QRectF(0, 0, 400, 400), 1, QRectF(0, 50, 400, 300)},
        {QRectF(0, 0, 160, 90), 0, QRectF(0, 0, 160, 90)},
        {QRectF(0, 0, 800, 300), 2, QRectF(0, 0, 800, 300)},
    };
    for (const auto& [area, type, expected] : cases) {
        const QRectF fitted = PlayerViewController::fitPicture(area, type);
        EXPECT_NEAR(fitted.x(), expected.x(), 1e-9) << type;
        EXPECT_NEAR(fitted.y(), expected.y(), 1e-9) << type;
        EXPECT_NEAR(fitted.width(), expected.width(), 1e-9) << type;
        EXPECT_NEAR(fitted.height(), expected.height(), 1e-9) << type;
    }
}

TEST_F(PreviewPane, ThePictureTakesThePaneSizeAndAZeroPaneKeepsIt)
{
    const QRectF before = pane.playerFrameRect();
    // The global size is cut to whole pixels, while the surface's geometry is rounded, so the two
    // can differ by one.
    EXPECT_EQ(g_PreviewVideoWidth, int(before.width()));
    EXPECT_EQ(g_PreviewVideoHeight, int(before.height()));
    EXPECT_NEAR(before.width() / before.height(), 16.0 / 9, 0.01);
    EXPECT_EQ(surface()->geometry().size(), before.toRect().size());
    // At this height the scroll area gets nothing. Fitting the picture into it would give an empty
    // one, so the last usable rectangle and the global size have to stay.
    pane.resize(640, pane.minimumSizeHint().height());  // only the control bar is left
    QCoreApplication::processEvents();
    ASSERT_EQ(pane.findChild<QScrollArea*>()->viewport()->height(), 0);
    EXPECT_EQ(pane.playerFrameRect(), before);
    EXPECT_EQ(g_PreviewVideoWidth, int(before.width()));
}

TEST_F(PreviewPane, FrameStepsOnTheTimelineTellTheDelegateUnlessFromTheOwnButton)
{
    load(clip, 0, -1, 1.0);
    // Keys pressed on the player view are steps the main window has to hear about, unlike the
    // clicks on the pane's own buttons below, which must leave the list as it is.
    QTest::keyClick(pane.playerView(), Qt::Key_Left);
    QTest::keyClick(pane.playerView(), Qt::Key_Right);
    EXPECT_EQ(delegate.calls, (QStringList{"back", "next"}));
    // The buttons are switched with the player's position, which may lag behind the keys, and a
    // click on a disabled button would do nothing.
    ASSERT_TRUE(testsupport::waitUntil([&] { return child("btnForBack")->isEnabled(); }));
    QTest::mouseClick(child("btnForBack"), Qt::LeftButton);
    QTest::mouseClick(child("btnForNext"), Qt::LeftButton);
    EXPECT_EQ(delegate.calls, (QStringList{"back", "next"}));
    // Each step back was followed by one forward, so the player has to end exactly where it was
    // loaded.
    ASSERT_TRUE(testsupport::waitUntil([&] { return std::abs(player().progress() - 1.0) < 1e-9; }));

    load(streams(video.get(), nullptr, kResourceStreams), 0, -1, 1.0);
    EXPECT_EQ(pane.currentPlayResourceType(), StreamKind::Resource);
    // For a single resource even the key is not reported, since the step does not concern the
    // timeline.
    QTest::keyClick(pane.playerView(), Qt::Key_Left);
    EXPECT_EQ(delegate.calls, (QStringList{"back", "next"}));
}

TEST_F(PreviewPane, ThePlayButtonTellsTheDelegateAroundStartAndPause)
{
    QTest::mouseClick(child("btnForPlay"), Qt::LeftButton);  // nothing loaded: disabled
    EXPECT_EQ(delegate.used, 0);
    load(clip);
    QTest::mouseClick(child("btnForPlay"), Qt::LeftButton);
    ASSERT_TRUE(playing());
    EXPECT_EQ(child("btnForPlay")->toolTip(), QStringLiteral("Pause"));
    // Space takes the same way as the button: the same calls and the same count, with "willPause"
    // before the player stops and "paused" after it.
    QTest::keyClick(pane.playerView(), Qt::Key_Space);
    EXPECT_TRUE(player().isPause());
    EXPECT_EQ(delegate.calls, (QStringList{"willStart", "willPause", "paused"}));
    EXPECT_EQ(delegate.used, 3);  // the load and both presses
    // The full screen bar has a play button of its own, which has to follow even while the bar is
    // not shown.
    EXPECT_EQ(child("fullPlayBtn")->toolTip(), QStringLiteral("Play"));
}

TEST_F(PreviewPane, ADragPausesThePlayerAndTheReleaseResumesIt)
{
    auto* slider = child<PlayerProgressView>("progressBar");
    QTest::mousePress(slider, Qt::LeftButton, {}, slider->rect().center());  // nothing loaded: ignored
    QTest::mouseMove(slider, slider->rect().center() + QPoint(20, 0));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, slider->rect().center() + QPoint(20, 0));
    EXPECT_DOUBLE_EQ(pane.position(), 0.0);

    load(clip, 0, -1, 0, true);
    ASSERT_TRUE(playing());
    // The points come from the slider's own scale, so the test does not depend on its width.
    const QPoint start(int(slider->pointXFromTime(1000)), slider->height() / 2);
    const QPoint end(int(slider->pointXFromTime(1500)), slider->height() / 2);
    QTest::mousePress(slider, Qt::LeftButton, {}, start);
    QTest::mouseMove(slider, end);
    EXPECT_TRUE(player().isPause());
    // The x was cut to a whole pixel, so it stands for a time near 1.5 s but not exactly that.
    // Turning it back gives the time the slider itself reports.
    const double knob = slider->timeFromPointX(end.x()) / 1000.0;
    EXPECT_DOUBLE_EQ(pane.position(), knob);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, end);
    EXPECT_TRUE(player().isPlay());
    EXPECT_DOUBLE_EQ(pane.position(), knob);  // until the player catches up
    ASSERT_TRUE(testsupport::waitUntil([&] { return pane.position() != knob; }, kPlayTimeout));
    // Playing goes on from where the knob was let go, not from where the press had paused it; 0.25
    // s of play is allowed.
    EXPECT_GE(player().progress(), knob - 0.25);
}

TEST_F(PreviewPane, FullScreenShowsTheBarAndHidesItWhenThePointerLeavesIt)
{
    load(clip);
    QTest::mouseClick(child("btnForFullscreen"), Qt::LeftButton);
    PlayerBackgroundView* view = pane.playerView();
    ASSERT_TRUE(view->isInFullScreenMode());
    EXPECT_EQ(delegate.calls, QStringList{"enter"});
    ASSERT_TRUE(pane.isFullScreenControllerViewShown());
    QWidget* bar = pane.fullscreenControllerView();
    // The bar has to be a child of the player view, as that view is now a window of its own and
    // would cover a bar left in the pane.
    EXPECT_EQ(bar->parentWidget(), view);
    EXPECT_EQ(bar->x(), (view->width() - bar->width()) / 2);
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge.
    EXPECT_EQ(bar->geometry().bottom() + 1, view->height() - PlayerViewController::kFullScreenBarBottom);
    EXPECT_EQ(surface()->geometry(), PlayerViewController::fitPicture(view->rect(), 0).toRect());

    // The pointer really rests on the bar here, for longer than the bar's time, so a timer that
    // did not look at the pointer would have hidden it.
    QCursor::setPos(bar->mapToGlobal(bar->rect().center()));
    pause(PlayerViewController::kFullScreenBarMs + 1500);
    EXPECT_TRUE(pane.isFullScreenControllerViewShown());  // the pointer rests on it
    QCursor::setPos(view->mapToGlobal(QPoint(5, 5)));
    EXPECT_TRUE(testsupport::waitUntil([&] { return !pane.isFullScreenControllerViewShown(); },
                                       PlayerViewController::kFullScreenBarMs + 2500));

    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(view->isInFullScreenMode());
    EXPECT_EQ(delegate.calls, (QStringList{"enter", "exit"}));
    // After leaving, the surface is fitted into the pane again and not left at the size of the
    // screen.
    EXPECT_EQ(surface()->geometry(), pane.playerFrameRect().toRect());
}

// In full screen the picture keeps its shape, with black bars where the screen's shape differs
// (the offscreen screen is 4:3, the clip 16:9).
TEST_F(PreviewPane, InFullScreenTheBarsAroundThePictureAreBlack)
{
    load(clip);
    QTest::mouseClick(child("btnForFullscreen"), Qt::LeftButton);
    PlayerBackgroundView* view = pane.playerView();
    ASSERT_TRUE(view->isInFullScreenMode());
    const QRect picture = surface()->geometry();
    // More than 4 rows must lie above the picture, or the points read below, at row 2 and at half
    // the bar's height, could fall inside it.
    ASSERT_GT(picture.top(), 4) << "bars above and below the picture";
    const QImage shown = view->grab().toImage();
    for (const QPoint& bar : {QPoint(view->width() / 2, picture.top() / 2), QPoint(4, 2)})
        EXPECT_EQ(QColor(shown.pixel(bar)), QColor(Qt::black)) << bar.x() << "," << bar.y();
    QTest::keyClick(view, Qt::Key_Escape);
    ASSERT_FALSE(view->isInFullScreenMode());
}

// --- Snapshots ----------------------------------------------------------------------------

class Snapshots : public PreviewPane {
protected:
    void SetUp() override
    {
        PreviewPane::SetUp();
        listFile = testsupport::makeScratchFolder(QStringLiteral("browser")) + QStringLiteral("/Snapshot.plist");
        // A list left by an earlier test would add its entries to the exact comparisons, so each
        // test begins with no file.
        QFile::remove(listFile);
        g_dicPreferences.insert(PreSnapshotFolderKey, QStringLiteral("/no/such/folder"));
        g_dicPreferences.insert(SnapshotPlistFilePathKey, listFile);
        snapshotObserver = notice::SnapshotDidFinished.observe(
            platform::notificationObject(&pane), [this](const SnapshotTaken& snapshot) { announced << snapshot.path; });
    }
    void TearDown() override
    {
        // Removed first, in the reverse of the order in SetUp().
        platform::NotificationCenter::defaultCenter().removeObserver(snapshotObserver);
        PreviewPane::TearDown();
    }
    // Read from the file each time. A missing list comes out empty, just like one without entries.
    QVariantList list() const { return platform::PropertyList::read(listFile).toList(); }

    QString listFile;
    QStringList announced;
    platform::NotificationCenter::ObserverId snapshotObserver = 0;
};

TEST_F(Snapshots, AnUnusableFolderFallsBackToTheMoviesSnapshotFolder)
{
    EXPECT_EQ(SnapshotFiles::snapshotFolder(), MoviesProductFolder() + QStringLiteral("/Snapshot"));
    // Asking for the folder must also leave one that exists, ready to be written to.
    EXPECT_TRUE(QFileInfo(SnapshotFiles::snapshotFolder()).isDir());
    const QString usable = testsupport::makeScratchFolder(QStringLiteral("shots"));
    g_dicPreferences.insert(PreSnapshotFolderKey, usable);
    EXPECT_EQ(SnapshotFiles::snapshotFolder(), usable);
}

TEST_F(Snapshots, NamesCountOnPastTakenFilesAndNeverOverwrite)
{
    const QString folder = testsupport::makeScratchFolder(QStringLiteral("names"));
    for (const char* taken : {"picture_00000.png", "picture_00001.png", "picture_99999.png"})
        ASSERT_TRUE(testsupport::writeFile(folder + QLatin1Char('/') + QLatin1String(taken), "x"));
    // Counting starts at 0 and stops at the first free number: 00000 and 00001 are taken, so 00002
    // is given. The taken 99999 does not matter, as the search goes upwards. A slash at the
    // folder's end is not doubled, and an empty name becomes "snapshot".
    EXPECT_EQ(SnapshotFiles::GetSnapshotName(folder, {"picture", ".png"}), folder + "/picture_00002.png");
    EXPECT_EQ(SnapshotFiles::GetSnapshotName(folder + "/", {"picture", ".png"}), folder + "/picture_00002.png");
    EXPECT_EQ(SnapshotFiles::GetSnapshotName(folder, {"", ".png"}), folder + "/snapshot_00000.png");
    EXPECT_EQ(SnapshotFiles::GetSnapshotName("", {"", ".jpg"}), "/snapshot_00000.jpg");
    // Past the five-digit numbers the count goes on instead of reusing the last name.
    EXPECT_EQ(SnapshotFiles::GetSnapshotName(folder, {"picture", ".png"}, 99999), folder + "/picture_100000.png");
}

TEST_F(Snapshots, ASnapshotIsWrittenListedOnceAndAnnounced)
{
    const QString folder = SnapshotFiles::snapshotFolder();
    // The two files hold the first two names, so the snapshots below have to be 00002 and 00003.
    for (const char* taken : {"/picture_00000.png", "/picture_00001.png"})
        ASSERT_TRUE(testsupport::writeFile(folder + QLatin1String(taken), "x"));
    load(clip, 0, -1, 0.5);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !surface()->picture().isNull(); }, kPlayTimeout));
    QTest::mouseClick(child("btnForSnapshot"), Qt::LeftButton);
    const QString path = folder + QStringLiteral("/picture_00002.png");
    // The announcement comes after the file is written and listed, so both can be read once it is
    // here.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !announced.isEmpty(); }, kPlayTimeout));
    EXPECT_FALSE(QImage(path).isNull());
    EXPECT_EQ(announced, QStringList{path});
    EXPECT_EQ(list(), QVariantList{path});
    // A path that is already in the list counts as success and is not added a second time.
    EXPECT_TRUE(SnapshotFiles::addToSnapshotList(path));
    EXPECT_EQ(list(), QVariantList{path});  // listed once
    QTest::mouseClick(child("btnForSnapshot"), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return announced.size() == 2; }, kPlayTimeout));
    EXPECT_EQ(list(), (QVariantList{path, folder + QStringLiteral("/picture_00003.png")}));
}

// The snapshot is the frame shown rendered again at the project's frame size, whatever the
// size of the pane: the same pixels as the timeline's picture at that size.
TEST_F(Snapshots, ASnapshotIsTheFrameShownAtTheProjectsFrameSize)
{
    render::StreamSource::attach();  // for the timeline's picture at the frame size
    g_dicPreferences.insert(PreSnapshotFolderKey, testsupport::makeScratchFolder(QStringLiteral("full")));
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, gradientFile(), 2000);
    ComPtr<IMediaStream> longer;
    timeline.program->GetVideoStream(longer.put());
    const QSize frame = render::MltRuntime::frameSize(render::ProjectShape::Wide);
    // Drawn from the timeline without the pane, at 2480 ms, the time the pane is sent to as 2.48
    // s. That is 480 ms into the second clip. Both pictures get the same format, so their pixels
    // can be compared directly.
    const QImage expected =
        timelinePicture(timeline.program.get(), 2480, frame).convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(expected.size(), frame);
    load(streams(longer.get(), nullptr, kTimelineStreams), 0, -1, 2.48);
    // Makes sure the pane shows the right frame before the click. A tolerance of 8 is needed
    // because its picture is smaller and so scaled differently.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return near(colourAt(surface()->picture(), 0.3, 0.6), colourAt(expected, 0.3, 0.6), 8); }, kPlayTimeout));
    QTest::mouseClick(child("btnForSnapshot"), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !announced.isEmpty(); }, kPlayTimeout));
    const QImage written = QImage(announced.first()).convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(written.size(), frame);
    // The pane's picture is narrower than the frame, so the written file cannot be a copy of it.
    EXPECT_LT(surface()->picture().width(), frame.width());
    // Every sample of a grid over the picture, channel by channel.
    int worst = 0;
    // Starting at 5 in steps of 10 keeps the samples off the picture's edges. Only the largest
    // difference is kept, so a bad picture gives one failure and not thousands.
    for (int y = 5; y < frame.height(); y += 10) {
        for (int x = 5; x < frame.width(); x += 10) {
            const QColor a = written.pixelColor(x, y), b = expected.pixelColor(x, y);
            worst = std::max(
                {worst, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
        }
    }
    EXPECT_LE(worst, 2);
    EXPECT_EQ(list(), QVariantList{announced.first()});
}

// A media file shown alone is written at its own size, not the pane's.
TEST_F(Snapshots, ASnapshotOfAMediaFileShownAloneHasTheFilesOwnSize)
{
    render::StreamSource::attach();  // for the file's picture at its size
    g_dicPreferences.insert(PreSnapshotFolderKey, testsupport::makeScratchFolder(QStringLiteral("alone")));
    ComPtr<engine::MediaFileResource> file;
    QString error;
    ASSERT_EQ(engine::MediaFileResource::create(cornerFile(), false, &file, &error), NLE_OK) << error.toStdString();
    ComPtr<IMediaStream> picture, sound;
    ASSERT_EQ(file->GetStreams(picture.put(), sound.put()), NLE_OK);
    const QSize own(160, 90);
    QImage expected;
    // The same moment as the load below, 400 ms and 0.4 s, taken straight from the stream at the
    // file's size.
    ASSERT_EQ(picture.as<IVideoFrameSource>()->GetPicture(400, own.width(), own.height(), &expected), NLE_OK);
    load(streams(picture.get(), nullptr, kResourceStreams), 0, -1, 0.4);
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return near(colourAt(surface()->picture(), 0.25, 0.25), kBlue); }, kPlayTimeout));
    QTest::mouseClick(child("btnForSnapshot"), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !announced.isEmpty(); }, kPlayTimeout));
    const QImage written(announced.first());
    ASSERT_EQ(written.size(), own);
    // Here the pane's picture is the larger one, so a copy of it would have had the wrong size.
    EXPECT_GT(surface()->picture().width(), own.width());
    // One point in the middle of each quarter, so a picture with its sides or its halves exchanged
    // is noticed.
    for (const auto& [x, y] :
         {std::pair(0.25, 0.25), std::pair(0.75, 0.25), std::pair(0.25, 0.75), std::pair(0.75, 0.75)})
        EXPECT_TRUE(near(colourAt(written, x, y), colourAt(expected, x, y), 4)) << x << " " << y;
}

// Two snapshots asked for before the first is written get names of their own.
TEST_F(Snapshots, SnapshotsAskedInARowAreWrittenUnderNamesOfTheirOwn)
{
    const QString folder = testsupport::makeScratchFolder(QStringLiteral("row"));
    g_dicPreferences.insert(PreSnapshotFolderKey, folder);
    load(clip, 0, -1, 0.5);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !surface()->picture().isNull(); }, kPlayTimeout));
    // No event is handled between the two calls, so the first file may not exist when the second
    // name is chosen. Looking for taken files is then not enough to keep the names apart.
    pane.snapshot(nullptr);
    pane.snapshot(nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] { return announced.size() == 2; }, kPlayTimeout));
    const QStringList names{folder + QStringLiteral("/picture_00000.png"),
                            folder + QStringLiteral("/picture_00001.png")};
    // The announcements may come in either order, so the paths are sorted before they are
    // compared.
    QStringList sorted = announced;
    sorted.sort();
    EXPECT_EQ(sorted, names);
    for (const QString& path : names)
        EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
}

TEST_F(Snapshots, AFailedSnapshotIsNeitherListedNorAnnounced)
{
    // Must be in place before the snapshot fails, or the alert would go to the ordinary dialog
    // service.
    Alerts alerts;
    testsupport::LoggedLines log;
    pane.snapshot(nullptr);  // nothing is shown, so nothing can be written
    // Checked without a wait: with nothing shown, the failure is known before the call returns.
    EXPECT_TRUE(announced.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(listFile));
    ASSERT_EQ(alerts.shown.size(), 1);
    // The recorder joins the message and the further text with "|", so this checks the whole
    // message and leaves the reason after it open.
    EXPECT_TRUE(alerts.shown.first().startsWith(QStringLiteral("The snapshot could not be saved.|")));
    EXPECT_TRUE(log.lines().join('\n').contains(QStringLiteral("could not be written")));
}

TEST_F(Snapshots, AnUnreadableListIsLeftAlone)
{
    ASSERT_TRUE(testsupport::writeFile(listFile, "not a property list"));
    testsupport::LoggedLines log;
    // Adding fails rather than starting a new list, since writing one would destroy whatever the
    // file holds. The picture named here need not exist.
    EXPECT_FALSE(SnapshotFiles::addToSnapshotList(QStringLiteral("/shots/picture_00000.png")));
    EXPECT_EQ(testsupport::readFile(listFile), QByteArray("not a property list"));
    EXPECT_TRUE(log.lines().join('\n').contains(QStringLiteral("cannot be read")));
}
