// SPDX-License-Identifier: GPL-3.0-or-later
// A clip setter given the value the clip has: no undo step, no change, no change notice.

#include "EveryClipSetting.h"
#include "SavedProject.h"

#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "model/project/ChangeNotifications.h"
#include "model/project/TQCustomUndoManager.h"

#include <QObject>

#include <gtest/gtest.h>

namespace {

using UnchangedSetting = EveryClipSettingFixture;

// One row of the table: a setter fed from its own getter, and the name printed when a check fails.
// The test below runs the rows one after another on the same clips, which works because a row that
// behaves changes nothing for the next.
struct SameAgain {
    const char* name;
    // Takes the clips as const, yet the setters can run: const covers the struct's pointers, not
    // the clips they point to.
    std::function<void(const ClipOfEveryType&)> write;
};

// Each setter given what its getter answers, on clips whose every setting was changed first.
const std::vector<SameAgain>& sameAgain()
{
    using Clips = ClipOfEveryType;
    // Built on the first call and then shared. The lambdas capture nothing and get their clips as
    // an argument, so the table holds no pointer into a particular test's timeline.
    static const std::vector<SameAgain> rows = {
        {"source range", [](const Clips& c) { c.video->setClipTimes(c.video->clipTimes()); }},
        {"transition length", [](const Clips& c) { c.video->setTransitionDuration(c.video->transitionDuration()); }},
        {"brightness", [](const Clips& c) { c.video->setBrightness(c.video->getBrightness()); }},
        {"saturation", [](const Clips& c) { c.video->setSaturation(c.video->getSaturation()); }},
        {"contrast", [](const Clips& c) { c.video->setContrast(c.video->getContrast()); }},
        {"hue", [](const Clips& c) { c.video->setHue(c.video->getHue()); }},
        {"rotation", [](const Clips& c) { c.video->setRotation(c.video->getRotation()); }},
        {"mirror", [](const Clips& c) { c.video->setFlipFlag(c.video->getFlipFlag()); }},
        {"crop", [](const Clips& c) { c.video->setCropRect(c.video->getCropRect()); }},
        {"face-off", [](const Clips& c) { c.video->setFaceDetectStyleParam(c.video->getFaceDetectStyleParam()); }},
        {"tilt-shift", [](const Clips& c) { c.video->setTiltShiftParam(c.video->getTiltShiftParam()); }},
        {"drift", [](const Clips& c) { c.video->setDriftParam(c.video->getDriftParam()); }},
        {"static mosaic", [](const Clips& c) { c.video->setStaticMosaic(c.video->getStaticMosaic()); }},
        {"video speed", [](const Clips& c) { c.video->setSpeedValue(c.video->getSpeedValue()); }},
        {"volume", [](const Clips& c) { c.audio->setAudioVolume(c.audio->getAudioVolume()); }},
        {"fade-in", [](const Clips& c) { c.audio->setFadeIn(c.audio->getFadeIn()); }},
        {"fade-out", [](const Clips& c) { c.audio->setFadeOut(c.audio->getFadeOut()); }},
        {"pitch", [](const Clips& c) { c.audio->setPitchSemiTones(c.audio->getPitchSemitones()); }},
        {"sound speed", [](const Clips& c) { c.audio->setSpeedValue(c.audio->getSpeedValue()); }},
        {"effect values", [](const Clips& c) { c.effect->setEffectParams(c.effect->getEffectParams()); }},
        {"still placement",
         [](const Clips& c) { c.pipVideo->setPIPPositionConfig(c.pipVideo->getPIPPositionConfigByCurClipTime(0), 0); }},
        {"motion start", [](const Clips& c) { c.pipImage->setMotionConfig(c.pipImage->getMotionConfig()); }},
        {"motion start, nothing given", [](const Clips& c) { c.pipImage->setMotionConfig({}); }},
        {"mask placement", [](const Clips& c) { c.pipImage->setMaskParam(*c.pipImage->getMaskParam()); }},
        {"no mask to place",
         [](const Clips& c) {
             // This clip has no mask, which the test asserts before it runs the rows, so a full
             // placement has nothing to act on and must be dropped without a trace.
             c.pipVideo->setMaskParam({{0, 0}, 0.1f, 0.2f, 0.3f, 0.3f});
         }},
        {"chroma key", [](const Clips& c) { c.pipVideo->setKeyParam(c.pipVideo->keyParam()); }},
        {"border", [](const Clips& c) { c.pipVideo->SetBorderParam(c.pipVideo->getBorderParam()); }},
        {"shadow", [](const Clips& c) { c.pipImage->SetShadowParam(c.pipImage->getShadowParam()); }},
        {"overlay rotation", [](const Clips& c) { c.pipVideo->setRotation(c.pipVideo->getRotation()); }},
        {"overlay mirror", [](const Clips& c) { c.pipVideo->setFlipFlag(c.pipVideo->getFlipFlag()); }},
    };
    return rows;
}

}  // namespace

TEST_F(UnchangedSetting, LeavesNoUndoStepNoChangeAndNoNotice)
{
    const ClipOfEveryType clips = placeClipOfEveryType();
    // Moves the settings away from their defaults first. On untouched clips, a getter that wrongly
    // answered the default would write back the same value and the mistake would go unseen.
    for (const ClipSettingChange& setting : everyClipSetting())
        setting.change(clips);
    // The mask rows rest on these two checks: "mask placement" dereferences the image clip's mask,
    // so a null here must stop the test, and "no mask to place" needs a clip without one.
    ASSERT_TRUE(clips.pipImage->getMaskParam());
    ASSERT_FALSE(clips.pipVideo->getMaskParam());
    int notices = 0;
    QObject context;
    // The callback holds the counter by reference and compares nothing, so it counts a notice
    // whatever setting it is about.
    notice::ProjectContentDidChanged.observe(
        {}, [&notices](const ProjectEdited&) { ++notices; }, &context);
    for (const SameAgain& row : sameAgain()) {
        // The undo stack and the counter are cleared for each row, so a step or notice left by one
        // setter is not blamed on the next.
        undoManager().removeAllActions();
        notices = 0;
        // Taken anew for each row and before the write, so a difference belongs to this row alone.
        const SavedProject before(timeline());
        row.write(clips);
        // EXPECT, not ASSERT: a failing row is reported by name and the rows after it still run.
        EXPECT_FALSE(undoManager().canUndo()) << row.name;
        EXPECT_EQ(notices, 0) << row.name;
        EXPECT_TRUE(sameProject(before, SavedProject(timeline()))) << row.name;
    }
    // The same setter given another value is one step that undo takes back.
    undoManager().removeAllActions();
    notices = 0;
    const SavedProject before(timeline());
    // Shows that the checks above can fail: the observer is connected and a real change does leave
    // a step. The sum must stay within the setter's upper limit of 100; from 100 itself, the
    // clamped value would be no change.
    clips.video->setBrightness(clips.video->getBrightness() + 10);
    // Counted before the undo runs, so a notice from the undo cannot enter the count.
    EXPECT_EQ(notices, 1);
    undoManager().undo();
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
    // With the stack emptied before the setter, nothing left after one undo means the setter
    // recorded exactly one step.
    EXPECT_FALSE(undoManager().canUndo());
}
