// SPDX-License-Identifier: GPL-3.0-or-later
// Sound clips: their settings with undo, fades fitted on trims and speed changes, and the
// sound tracks kept free of overlaps after a speed change.

#include "TimelineFixture.h"

#include "model/core/GlobalKeys.h"
#include "platform/NotificationCenter.h"

#include <ostream>
#include <functional>

namespace {

// Fades of a clip `length` ms long, then a trim; the fades after it.
struct FadeFitCase {
    const char* name;
    int64_t length;
    int fadeIn, fadeOut;
    // True trims the start with leftTrimTime, false the end with rightTrimTime.
    bool left;
    // Signed movement of the trimmed edge: a positive value shortens the clip at its left edge, a
    // negative one at its right.
    int64_t delta;
    int expectedIn, expectedOut;

    // GoogleTest finds this by argument lookup and prints the case name in its messages instead of
    // the raw bytes of the struct.
    friend void PrintTo(const FadeFitCase& c, std::ostream* out) { *out << c.name; }
};

class FadeFit : public TimelineFixture, public ::testing::WithParamInterface<FadeFitCase> {};

// Fades at speed 1, then a new speed; the fades and length after it.
struct SpeedCase {
    const char* name;
    // In milliseconds, as set before the speed change. The expected fades are these divided by the
    // speed that takes effect, within the limits.
    int fadeIn, fadeOut;
    double speed;
    int expectedIn, expectedOut;
    int64_t expectedLength;  // of a 4000 ms clip

    friend void PrintTo(const SpeedCase& c, std::ostream* out) { *out << c.name; }
};

class SpeedFades : public TimelineFixture, public ::testing::WithParamInterface<SpeedCase> {};

}  // namespace

TEST_P(FadeFit, TheTrimmedSideGivesWayFirst)
{
    const FadeFitCase& c = GetParam();
    const auto clip = std::static_pointer_cast<AudioClip>(place(ClipType::Audio, c.length, 1000));
    clip->setFadeIn(c.fadeIn);
    clip->setFadeOut(c.fadeOut);
    // Drops the steps recorded by the setup, so the single undo below can only take back the trim.
    undoManager().removeAllActions();

    // The trim and the fitting of the fades share one group, so one undo must restore the length
    // and both fades together.
    undoManager().beginUndoGrouping();
    c.left ? clip->leftTrimTime(c.delta) : clip->rightTrimTime(c.delta);
    undoManager().endUndoGrouping();
    EXPECT_EQ(clip->getFadeIn(), c.expectedIn);
    EXPECT_EQ(clip->getFadeOut(), c.expectedOut);
    expectConsistent();

    // Undo has to bring back the exact old fades and not fit them again: 3000 and 3000 in a 5000
    // ms clip are together longer than the clip, yet both must return.
    undoManager().undo();
    EXPECT_EQ(clip->duration(), c.length);
    EXPECT_EQ(clip->getFadeIn(), c.fadeIn);
    EXPECT_EQ(clip->getFadeOut(), c.fadeOut);
    undoManager().redo();
    EXPECT_EQ(clip->getFadeIn(), c.expectedIn);
    EXPECT_EQ(clip->getFadeOut(), c.expectedOut);
    expectConsistent();
}

// LeftTrim leaves 4000 ms for fades of 3000 + 3000, so the fade-in drops to 1000 and the fade-out
// stays; RightTrim is the mirror image. The Shortest cases leave 40 ms: 10 + 30 after a left trim,
// 20 + 20 after a right one. In the last case 3000 ms remain for 1000 + 1000, so neither fade
// changes.
INSTANTIATE_TEST_SUITE_P(Examples, FadeFit,
                         ::testing::Values(FadeFitCase{"LeftTrim", 5000, 3000, 3000, true, 1000, 1000, 3000},
                                           FadeFitCase{"RightTrim", 5000, 3000, 3000, false, -1000, 3000, 1000},
                                           FadeFitCase{"ShortestLeft", 1000, 20, 30, true, 960, 10, 30},
                                           FadeFitCase{"ShortestRight", 1000, 20, 30, false, -960, 20, 20},
                                           FadeFitCase{"FadesThatFitStay", 5000, 1000, 1000, true, 2000, 1000, 1000}),
                         [](const ::testing::TestParamInfo<FadeFitCase>& info) { return info.param.name; });

TEST_P(SpeedFades, KeepTheirStretchOfSoundUpToTenSeconds)
{
    const SpeedCase& c = GetParam();
    const auto clip = std::static_pointer_cast<AudioClip>(place(ClipType::Music, 4000));
    clip->setFadeIn(c.fadeIn);
    clip->setFadeOut(c.fadeOut);
    undoManager().removeAllActions();

    undoManager().beginUndoGrouping();
    // Changes the length as well as the fades: 4000 ms at half speed last 8000 ms. All of it
    // belongs to the one group that is undone below.
    clip->setSpeedValue(c.speed);
    undoManager().endUndoGrouping();
    EXPECT_EQ(clip->getFadeIn(), c.expectedIn);
    EXPECT_EQ(clip->getFadeOut(), c.expectedOut);
    EXPECT_EQ(clip->duration(), c.expectedLength);
    expectConsistent();

    undoManager().undo();
    EXPECT_EQ(clip->getSpeedValue(), 1.0);
    EXPECT_EQ(clip->duration(), 4000);
    EXPECT_EQ(clip->getFadeIn(), c.fadeIn);
    EXPECT_EQ(clip->getFadeOut(), c.fadeOut);
    expectConsistent();

    undoManager().redo();  // the fades are not scaled a second time
    EXPECT_EQ(clip->getFadeIn(), c.expectedIn);
    EXPECT_EQ(clip->getFadeOut(), c.expectedOut);
    EXPECT_EQ(clip->duration(), c.expectedLength);
    expectConsistent();
}

// A fade of 6000 at half speed would be 12000 and is held at 10000, even though the clip itself
// lasts only 8000. At double speed 1001 becomes 500.5 and loses its fraction. A requested speed of
// 0 gives the results of speed 0.5: a fade of 2000 and a length of 8000.
INSTANTIATE_TEST_SUITE_P(Examples, SpeedFades,
                         ::testing::Values(SpeedCase{"HalfSpeedDoubles", 1000, 2000, 0.5, 2000, 4000, 8000},
                                           SpeedCase{"CappedAtTenSeconds", 6000, 6000, 0.5, 10'000, 10'000, 8000},
                                           SpeedCase{"DoubleSpeedHalvesToWholeMilliseconds", 3000, 1001, 2.0, 1500, 500,
                                                     2000},
                                           // Below the slowest step the clip gets the slowest speed, never zero.
                                           SpeedCase{"NeverZero", 1000, 0, 0.0, 2000, 0, 8000}),
                         [](const ::testing::TestParamInfo<SpeedCase>& info) { return info.param.name; });

TEST_F(TimelineFixture, EverySoundSetterUndoesAndRedoes)
{
    const auto clip = std::static_pointer_cast<AudioClip>(place(ClipType::Record, 5000));
    // Wraps int and double settings alike as double, so one loop can check them all. The order
    // matters: speed comes last because it rescales the fades set by the rows before it, and the
    // checks after the loop count on that.
    const struct {
        const char* name;
        std::function<void(double)> set;
        std::function<double()> get;
        double value;
    } setters[] = {
        {"volume", [&](double v) { clip->setAudioVolume(int(v)); }, [&] { return double(clip->getAudioVolume()); }, 40},
        {"fade-in", [&](double v) { clip->setFadeIn(int(v)); }, [&] { return double(clip->getFadeIn()); }, 1200},
        {"fade-out", [&](double v) { clip->setFadeOut(int(v)); }, [&] { return double(clip->getFadeOut()); }, 800},
        {"pitch", [&](double v) { clip->setPitchSemiTones(v); }, [&] { return clip->getPitchSemitones(); }, -5},
        {"speed", [&](double v) { clip->setSpeedValue(v); }, [&] { return clip->getSpeedValue(); }, 1.5},
    };
    for (const auto& setter : setters) {
        SCOPED_TRACE(setter.name);
        // Read from the clip instead of written down, so the test does not depend on the default
        // values.
        const double before = setter.get();
        // One group for each setter, so the undo takes back this setting and leaves those of the
        // earlier rows.
        undoManager().beginUndoGrouping();
        setter.set(setter.value);
        undoManager().endUndoGrouping();
        EXPECT_EQ(setter.get(), setter.value);
        undoManager().undo();
        EXPECT_EQ(setter.get(), before);
        undoManager().redo();
        EXPECT_EQ(setter.get(), setter.value);
    }
    // The speed change kept the fades on their stretch of sound: 1.5 times as fast.
    EXPECT_EQ(clip->getFadeIn(), 800);
    // 1200 / 1.5 is exactly 800, while 800 / 1.5 is 533.33 and is cut to whole milliseconds.
    EXPECT_EQ(clip->getFadeOut(), 533);
    expectConsistent();
}

TEST_F(TimelineFixture, AFadeSetterLeavesTheOtherFade)
{
    const auto clip = std::static_pointer_cast<AudioClip>(place(ClipType::Audio, 5000));
    // Both orders are tried: first a fade-in set after a fade-out, then the reverse. The fades fit
    // easily into 5000 ms, so no fitting can hide a setter that touches the other side.
    clip->setFadeOut(700);
    clip->setFadeIn(300);
    EXPECT_EQ(clip->getFadeOut(), 700);
    clip->setFadeOut(900);
    EXPECT_EQ(clip->getFadeIn(), 300);
}

TEST_F(TimelineFixture, OutOfRangeSoundValuesAreClamped)
{
    const auto clip = std::static_pointer_cast<AudioClip>(place(ClipType::Audio, 5000));
    // Tries the upper end of the volume and the lower ends of pitch and fade-in: 1000 comes back
    // as 200, -40 as -12 and -300 as 0.
    clip->setAudioVolume(1000);
    clip->setPitchSemiTones(-40);
    clip->setFadeIn(-300);
    EXPECT_EQ(clip->getAudioVolume(), 200);
    EXPECT_EQ(clip->getPitchSemitones(), -12);
    EXPECT_EQ(clip->getFadeIn(), 0);
}

TEST_F(TimelineFixture, AClipWithoutAProcessorAnswersZeroButStillRecordsAndNotifies)
{
    int posts = 0;
    QObject context;
    platform::NotificationCenter::defaultCenter().addObserver(
        ProjectContentDidChangedNotification, {}, [&](const platform::Notification&) { ++posts; }, &context);
    // The cast selects the constructor that takes an IClip pointer; the clip is never put on a
    // timeline.
    const auto clip = std::make_shared<AudioClip>(static_cast<IClip*>(nullptr));
    EXPECT_EQ(clip->getAudioVolume(), 0);
    EXPECT_EQ(clip->getSpeedValue(), 0.0);
    clip->setAudioVolume(50);
    clip->setSpeedValue(2.0);
    // With no processor the value has nowhere to go, so the getter still answers zero after the
    // setter ran.
    EXPECT_EQ(clip->getAudioVolume(), 0);
    // Both setters run outside an undo group and each must post; a lower bound leaves room for a
    // setter that posts more than once.
    EXPECT_GE(posts, 2);
    EXPECT_TRUE(undoManager().canUndo());
}
