// SPDX-License-Identifier: GPL-3.0-or-later
// The media inspector's sound rows on stand-in media: volume, fades that stay inside the
// clip and give way to each other, pitch, the sound reset and the audio page's speed.

#include "InspectorFixture.h"

#include "editors/InspectorSlider.h"
#include "model/clips/AudioClip.h"
#include "model/clips/VideoClip.h"
#include "toolkit/ImageButton.h"

#include <QTest>

namespace {

// Moves the sound rows by click and key and checks that the clip, the sliders and the read-outs
// agree. The clip keeps its fades in milliseconds while sliders and read-outs use seconds, so 3500
// on the clip is 3.5 on the slider. Both fades share the clip's length, and the one moved last
// keeps its value while the other shrinks. openMusic() sets the fades before it opens the window,
// so the rows start from them.
class MediaInspectorSound : public InspectorFixture {
protected:
    // A music clip of 4 s with the inspector open on it.
    std::shared_ptr<AudioClip> openMusic(int fadeIn = 0, int fadeOut = 0)
    {
        auto clip = std::static_pointer_cast<AudioClip>(place(ClipType::Music, 4000));
        clip->setFadeIn(fadeIn);
        clip->setFadeOut(fadeOut);
        open(clip);
        return clip;
    }
};

}  // namespace

TEST_F(MediaInspectorSound, AFadeMovedIntoTheOtherMakesItGiveWay)
{
    const auto clip = openMusic(0, 1000);
    EXPECT_EQ(shown(inspector().fadeOutRow()), QStringLiteral("1.0s"));
    // 3.5 s on the fade-in slider: three pages and five steps of 0.1 s.
    InspectorSlider* fadeIn = inspector().fadeInRow()->slider();
    key(fadeIn, Qt::Key_PageUp, 3);
    key(fadeIn, Qt::Key_Right, 5);
    EXPECT_EQ(clip->getFadeIn(), 3500);
    // 3500 and 1000 do not fit into 4000, so the fade-out is cut to 4000 - 3500 = 500.
    EXPECT_EQ(clip->getFadeOut(), 500);
    // Only the fade-in was touched, yet the other row's slider and read-out have to follow the
    // clip as well.
    EXPECT_DOUBLE_EQ(inspector().fadeOutRow()->slider()->doubleValue(), 0.5);
    EXPECT_EQ(shown(inspector().fadeInRow()), QStringLiteral("3.5s"));
    EXPECT_EQ(shown(inspector().fadeOutRow()), QStringLiteral("0.5s"));

    // The whole clip: nothing is left for the other fade; it cannot go past the clip.
    key(fadeIn, Qt::Key_End);
    EXPECT_EQ(clip->getFadeIn(), 4000);
    EXPECT_EQ(clip->getFadeOut(), 0);
    // The slider ends at the clip's length in seconds, which is why the End key gives exactly
    // 4000.
    EXPECT_DOUBLE_EQ(fadeIn->maxValue(), 4.0);
}

TEST_F(MediaInspectorSound, FadesAreCutToWholeMillisecondsAndHalvesStay)
{
    const auto clip = openMusic(2000, 2000);
    // The keys move in steps of 0.1 s and cannot reach this value, so the test sets the slider and
    // calls the action itself.
    inspector().fadeOutRow()->slider()->setDoubleValue(2.6789);
    inspector().fadeOutChangeAction();
    // 2.6789 s is 2678.9 ms; the fraction is dropped, where rounding would give 2679. The fade-in
    // gets the rest, 1322, so the two still fill the clip.
    EXPECT_EQ(clip->getFadeOut(), 2678);
    EXPECT_EQ(clip->getFadeIn(), 4000 - 2678);

    // Two halves meet exactly: the other fade is the same as before.
    inspector().fadeInRow()->slider()->setDoubleValue(2.0);
    // Coming from 1322 and 2678, a fade-in of 2000 cuts the fade-out to 2000. Setting the fade-out
    // to 2000 then changes nothing, since 2000 + 2000 just fits.
    inspector().fadeInChangeAction();
    inspector().fadeOutRow()->slider()->setDoubleValue(2.0);
    inspector().fadeOutChangeAction();
    EXPECT_EQ(clip->getFadeIn(), 2000);
    EXPECT_EQ(clip->getFadeOut(), 2000);
    // The filter only limits a value to the clip's length, 9000 to 4000. It leaves the fraction of
    // 123.5 alone, so the cut to whole milliseconds is a separate step.
    EXPECT_EQ(inspector().filterAudioFadeValue(9000), 4000);
    EXPECT_EQ(inspector().filterAudioFadeValue(123.5), 123.5);
}

TEST_F(MediaInspectorSound, ASpeedChangeRefitsTheFadesIntoTheNewLength)
{
    const auto clip = openMusic(3000, 1000);
    click(inspector().audioSpeedRow()->increaseButton());
    click(inspector().audioSpeedRow()->increaseButton());
    // Two clicks of 0.5 take the speed from 1.0 to 2.0; the lengths below rest on this, so the
    // test stops here if it fails.
    ASSERT_DOUBLE_EQ(clip->getSpeedValue(), 2.0);
    EXPECT_EQ(clip->duration(), 2000);
    // The old fades add up to 4000 and the clip now lasts 2000. Only the sum is fixed here, not
    // how the two share it, so the checks below compare the rows with whatever the clip holds.
    EXPECT_LE(clip->getFadeIn() + clip->getFadeOut(), 2000);
    EXPECT_DOUBLE_EQ(inspector().fadeInRow()->slider()->maxValue(), 2.0);
    EXPECT_DOUBLE_EQ(inspector().fadeInRow()->slider()->doubleValue(), clip->getFadeIn() / 1000.0);
    EXPECT_DOUBLE_EQ(inspector().fadeOutRow()->slider()->doubleValue(), clip->getFadeOut() / 1000.0);
    EXPECT_EQ(shown(inspector().fadeInRow()), QString::asprintf("%0.1fs", clip->getFadeIn() / 1000.0));
}

TEST_F(MediaInspectorSound, VolumeAndPitchFollowTheirRows)
{
    const auto clip = openMusic();
    EXPECT_EQ(shown(inspector().volumeRow()), QStringLiteral("100"));
    // Set on the clip behind the open window: the first click goes from 199 to 200 and the second
    // stays at the limit. A step from the 100 shown in the row would end at 102.
    clip->setAudioVolume(199);
    click(inspector().volumeRow()->increaseButton());
    click(inspector().volumeRow()->increaseButton());
    EXPECT_EQ(clip->getAudioVolume(), 200);
    EXPECT_EQ(shown(inspector().volumeRow()), QStringLiteral("200"));
    key(inspector().volumeRow()->slider(), Qt::Key_Home);
    // Home has already put the volume at 0, so this click must not take it below.
    click(inspector().volumeRow()->decreaseButton());
    EXPECT_EQ(clip->getAudioVolume(), 0);

    key(inspector().pitchRow()->slider(), Qt::Key_Left, 3);
    EXPECT_DOUBLE_EQ(clip->getPitchSemitones(), -3.0);
    EXPECT_EQ(shown(inspector().pitchRow()), QStringLiteral("-3"));
    key(inspector().pitchRow()->slider(), Qt::Key_End);
    EXPECT_DOUBLE_EQ(clip->getPitchSemitones(), 12.0);
}

TEST_F(MediaInspectorSound, ResetOfTheSoundPutsEveryRowBack)
{
    const auto clip = openMusic(1000, 1500);
    // Changed while the window is already open, so the reset has to put back the clip's own values
    // and not just what the rows last showed.
    clip->setAudioVolume(30);
    clip->setPitchSemiTones(5);
    click(inspector().audioSpeedRow()->increaseButton());
    click(inspector().resetButton(1));
    EXPECT_EQ(clip->getAudioVolume(), 100);
    EXPECT_EQ(clip->getFadeIn(), 0);
    EXPECT_EQ(clip->getFadeOut(), 0);
    EXPECT_DOUBLE_EQ(clip->getPitchSemitones(), 0.0);
    EXPECT_DOUBLE_EQ(clip->getSpeedValue(), 1.0);
    for (const AdjustRow* row : {inspector().fadeInRow(), inspector().fadeOutRow()})
        EXPECT_EQ(shown(row), QStringLiteral("0.0s"));
    EXPECT_EQ(shown(inspector().audioSpeedRow()), QStringLiteral("1.0"));
}

TEST_F(MediaInspectorSound, AVideoClipsSoundTabActsOnItsLinkedSoundAndItsResetTurnsItBack)
{
    const auto clip = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 4000));
    // Rotation belongs to the video clip and not to its linked sound, but the sound tab's reset
    // sets it back to 0 too.
    clip->setRotation(270);
    MedieEditWndCtrl& window = open(clip);
    click(window.btnAudio());
    // One page is 1 s on a fade slider, so two pages give 2000 ms on the linked sound.
    key(window.fadeOutRow()->slider(), Qt::Key_PageUp, 2);
    EXPECT_EQ(clip->audioClip()->getFadeOut(), 2000);
    click(window.volumeRow()->decreaseButton());
    EXPECT_EQ(clip->audioClip()->getAudioVolume(), 99);
    click(window.resetButton(1));
    EXPECT_EQ(clip->audioClip()->getFadeOut(), 0);
    EXPECT_EQ(clip->audioClip()->getAudioVolume(), 100);
    EXPECT_EQ(clip->getRotation(), 0);
}
