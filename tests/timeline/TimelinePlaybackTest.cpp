// SPDX-License-Identifier: GPL-3.0-or-later
// The playhead follows real playback: the project's timeline played by the real player (MLT,
// SDL's silent sound driver) through a small stand-in of the preview pane (PlayerPane).

#include "PlayerPane.h"
#include "RenderFixtures.h"
#include "TimelineFixture.h"
#include "TimelineTestSupport.h"

#include "engine/render/StreamSource.h"
#include "model/core/StreamKind.h"
#include "model/core/GlobalKeys.h"
#include "model/project/TimelineRuler.h"
#include "player/MyPlayer.h"
#include "support/TestEnvironment.h"
#include "timeline/TimelineViewController.h"

#include <QTest>

#include <algorithm>

using namespace timelinetest;

namespace {

// Upper limit handed to each wait on the player; the generated film itself runs for only 2 s, so a
// wait that reaches this limit means playback did not get there.
constexpr int kPlayTimeout = 20'000;

class TimelinePlayback : public TimelineFixture {
protected:
    // The base fixture is set up first, and the slices are loaded before the controller that draws
    // with them is built. The controller gets its pane before the window is shown.
    void SetUp() override
    {
        TimelineFixture::SetUp();
        render::StreamSource::attach();
        loadSlices();
        window.resize(1000, 320);
        controller = new TimelineViewController(&window);
        controller->setGeometry(window.rect());
        controller->setPlayerCtrl(&pane);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The controller holds a pointer to the pane, and members are destroyed in reverse order, so
    // the pane goes before the window. Deleting the controller here keeps it from outliving the
    // pane.
    void TearDown() override
    {
        delete controller;
        TimelineFixture::TearDown();
    }

    // A main-track clip of a generated file, 2 s of red with a tone, with its linked sound.
    void placeMovie()
    {
        movieResource = rendertest::fileResource(rendertest::mediaFile("red", 440, 2000), 2000);
        ComPtr<IClip> picture, sound;
        timeline().service()->CreateClip({NLE_CLIP_VIDEO, movieResource.get()}, picture.put());
        timeline().service()->CreateClip({NLE_CLIP_AUDIO, movieResource.get()}, sound.put());
        auto audio = AudioClip::clipWithPointer(sound.get());
        audio->setClipType(ClipType::Audio);
        // The sound is not added to a track of its own: it reaches the timeline only through the
        // video clip that is built with it.
        auto clip = std::make_shared<VideoClip>(picture.get(), audio);
        clip->setClipType(ClipType::Video);
        EXPECT_TRUE(track(TrackType::Video)->addClip(clip, 0));
    }

    int playhead() const { return controller->playerSync().playheadPixel(); }

    // Kept after the clip is made, because the test later plays this same resource on its own.
    ComPtr<INLEResource> movieResource;
    QWidget window;
    PlayerPane pane;
    TimelineViewController* controller = nullptr;
};

}  // namespace

TEST_F(TimelinePlayback, ThePlayheadFollowsTheTimelinePlayingAndNothingElse)
{
    placeMovie();
    controller->needReloadTimelineEx();
    controller->setTimelineScaleValue(600);  // 0.09 pixels per millisecond: 2 s are 180 pixels
    const TimelineRuler& ruler = TimelineRuler::timelineRuler();

    QList<int> seen;
    controller->playerSync().seekPlayerToPosition(0, true);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            // Only changes are recorded, so neighbouring entries differ and the size counts real
            // moves.
            if (seen.isEmpty() || seen.last() != playhead())
                seen.append(playhead());
            // 1800 ms is pixel 162 of 180, so the wait ends before the film does and does not
            // depend on where the playhead rests at the end.
            return playhead() >= ruler.timeToPixel(1800);
        },
        kPlayTimeout));
    EXPECT_GE(seen.size(), 5);
    // Fails if the playhead jumped back even once during playback.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(controller->playerSync().curVernierTime(), 1700);

    // A library resource playing (stream type 0) leaves the playhead alone.
    controller->playerSync().seekPlayerToPosition(400, false);
    // The playhead must have settled at 400 ms, pixel 36, before the resource starts; otherwise a
    // late move from this seek could be mistaken for one caused by the resource.
    ASSERT_TRUE(testsupport::waitUntil([&] { return playhead() == ruler.timeToPixel(400); }, kPlayTimeout));
    const QVariantMap resourceStreams = CommonResource::resourceWithPointer(movieResource.get())->resourceStream();
    // Without this kind the remaining checks would prove nothing about library resources.
    ASSERT_EQ(streamKindIn(resourceStreams, kStreamTypeKey), StreamKind::Resource);
    pane.setPlayerResource(resourceStreams, {.autoPlay = true});
    // The resource plays to its end, so its whole run had the chance to move the playhead.
    ASSERT_TRUE(testsupport::waitUntil([&] { return pane.progress() >= 1.0; }, kPlayTimeout));
    EXPECT_EQ(pane.currentPlayResourceType(), StreamKind::Resource);
    EXPECT_EQ(playhead(), ruler.timeToPixel(400));
    EXPECT_EQ(controller->playerSync().curVernierTime(), 400);
}
