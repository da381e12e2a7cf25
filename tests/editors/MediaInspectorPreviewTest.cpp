// SPDX-License-Identifier: GPL-3.0-or-later
// The media inspector with a real preview: a generated 4 s clip with sound on the timeline,
// shown paused by a preview pane that redraws on "PlayerUpdateNotification" (as the main
// window does), so a colour change shows in the picture, and a speed change pauses playback.

#include "InspectorFixture.h"
#include "RenderFixtures.h"

#include "editors/InspectorSlider.h"
#include "engine/render/StreamSource.h"
#include "model/core/GlobalKeys.h"
#include "platform/NotificationCenter.h"
#include "player/MyPlayer.h"
#include "player/PlayerSurface.h"
#include "player/PlayerViewController.h"
#include "support/TestEnvironment.h"
#include "toolkit/ImageButton.h"

#include <QTest>

using namespace rendertest;

namespace {

// Runs the inspector against a player that renders, so the tests can check the shown picture and
// the play state as well as the clip. SetUp puts a generated clip on the timeline, opens a paused
// pane on it and waits for the first picture. Each test then opens the inspector, hands it the
// pane and drives one row. The update notification is what makes the pane draw again after an
// edit.
constexpr int kRenderTimeout = 20'000;

class MediaInspectorPreview : public InspectorFixture {
protected:
    void SetUp() override
    {
        InspectorFixture::SetUp();
        render::StreamSource::attach();
        const QString path = mediaFile(QStringLiteral("gray"), 440, 4000);
        const ComPtr<INLEResource> resource = fileResource(path, 4000);
        ComPtr<IClip> picture, sound;
        timeline().service()->CreateClip({NLE_CLIP_VIDEO, resource.get()}, picture.put());
        timeline().service()->CreateClip({NLE_CLIP_AUDIO, resource.get()}, sound.put());
        // The sound is wrapped first, because the video clip takes it as its linked audio when it
        // is built.
        auto audio = AudioClip::clipWithPointer(sound.get());
        audio->setClipType(ClipType::Audio);
        clip = std::make_shared<VideoClip>(picture.get(), audio);
        clip->setClipType(ClipType::Video);
        ASSERT_TRUE(timeline().addClip(clip, track(TrackType::Video), 0));

        pane = new PlayerViewController(&mainWindow);
        pane->resize(640, 420);
        pane->show();
        // The callback reads `pane` through `this`, so it may only stay registered while the pane
        // lives.
        updates = platform::NotificationCenter::defaultCenter().addObserver(
            PlayerUpdateNotification, {}, [this](const platform::Notification&) { pane->player()->update(); });
        bool loaded = false;
        // Connected before the resource is set, so a signal sent during that call is not missed.
        QObject::connect(pane, &PlayerViewController::resourceLoaded, [&loaded](bool) { loaded = true; });
        pane->setPlayerResource(PlayerViewController::getPlayResourceFromTimeline(),
                                {.begin = 0, .length = -1, .seek = 1000, .autoPlay = false});
        ASSERT_TRUE(testsupport::waitUntil([&] { return loaded; }, kRenderTimeout));
        surface = pane->findChild<playback::PlayerSurface*>();
        ASSERT_NE(surface, nullptr);
        // A loaded resource does not yet mean a drawn picture, and shownGrey() needs one to
        // sample.
        ASSERT_TRUE(testsupport::waitUntil([&] { return !surface->picture().isNull(); }, kRenderTimeout));
    }
    void TearDown() override
    {
        // The observer goes before the pane, or a late notification would call into a deleted
        // widget.
        platform::NotificationCenter::defaultCenter().removeObserver(updates);
        delete pane;
        InspectorFixture::TearDown();
    }

    int shownGrey() const { return colourAt(surface->picture(), 0.5, 0.5).lightness(); }

    std::shared_ptr<VideoClip> clip;
    PlayerViewController* pane = nullptr;
    playback::PlayerSurface* surface = nullptr;
    platform::NotificationCenter::ObserverId updates = 0;
};

}  // namespace

TEST_F(MediaInspectorPreview, BrightnessShowsInThePausedPicture)
{
    // Taken before the inspector opens, so it is the grey of the unedited clip.
    const int before = shownGrey();
    MedieEditWndCtrl& window = open(clip);
    window.setPlayerCtrl(pane);
    key(window.colourRow(MedieEditWndCtrl::Brightness)->slider(), Qt::Key_PageUp, 5);
    EXPECT_EQ(clip->getBrightness(), 50);
    // The picture follows the edit with a delay, hence the wait. Lightness runs from 0 to 255, so
    // the margin of 20 keeps small rendering differences from passing as a change.
    EXPECT_TRUE(testsupport::waitUntil([&] { return shownGrey() > before + 20; }, kRenderTimeout))
        << before << " " << shownGrey();
    EXPECT_FALSE(pane->player()->isPlay());
}

TEST_F(MediaInspectorPreview, ASpeedChangePausesPlayback)
{
    MedieEditWndCtrl& window = open(clip);
    window.setPlayerCtrl(pane);
    pane->play(nullptr);
    // Without this wait the last check on isPlay() could pass on a player that had never started.
    ASSERT_TRUE(testsupport::waitUntil([&] { return pane->player()->isPlay(); }, kRenderTimeout));
    click(window.videoSpeedRow()->increaseButton());
    // Checked without a wait: the pause has to be in force when the click returns.
    EXPECT_FALSE(pane->player()->isPlay());
    EXPECT_DOUBLE_EQ(clip->getSpeedValue(), 1.5);
}
