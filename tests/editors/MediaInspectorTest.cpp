// SPDX-License-Identifier: GPL-3.0-or-later
// The media inspector's window, colour and speed on stand-in media: the page and the height
// for each clip type, the page buttons, speed snapping, the −/+ limits, Reset, the usage
// counters, the one undo step of a visit, and clips it cannot edit.

#include "InspectorFixture.h"
#include "SavedProject.h"

#include "editors/InspectorSlider.h"
#include "model/clips/AudioClip.h"
#include "model/clips/VideoClip.h"
#include "model/core/GlobalData.h"
#include "toolkit/ImageButton.h"
#include "toolkit/MyCustomButton.h"

#include <QTest>

namespace {

using Colour = MedieEditWndCtrl::Colour;

// Opens the inspector on placed clips, drives it by mouse and key, and checks the clip, the rows,
// the window, the undo stack and the usage counters. Index 0 stands for the picture page and 1 for
// the sound page, for tabs and reset buttons alike. A visit is one undo group that opens with the
// window and ends when it closes, so the undo and usage checks come after closing. SavedProject
// snapshots serve where a test must show that the whole project is unchanged or fully restored.
class MediaInspector : public InspectorFixture {};

// Every shown row of the window lies inside it.
void expectRowsInside(const MedieEditWndCtrl& window)
{
    // The search goes through all levels of children, so it also finds the rows of the page that
    // is not shown; those are skipped.
    for (const AdjustRow* row : window.findChildren<AdjustRow*>()) {
        if (!row->isVisibleTo(&window))
            continue;
        // A row's own position is relative to its parent, so it is mapped to the window before the
        // rectangles are compared.
        const QRect place(row->mapTo(&window, QPoint(0, 0)), row->size());
        EXPECT_TRUE(window.rect().contains(place)) << row->label()->text().toStdString();
    }
}

}  // namespace

TEST_F(MediaInspector, EachClipTypeHasItsPageAndHeight)
{
    struct Case {
        ClipType clipType;
        const char* title;
        int tab;
        bool pageButtons;
        int shrink;  // from the page's own height
    };
    const Case cases[] = {
        {ClipType::Video, "Video Inspector", 0, true, 0},
        {ClipType::Audio, "Audio Inspector", 1, false, MedieEditWndCtrl::kAudioPageShrink},
        {ClipType::Record, "Audio Inspector", 1, false, MedieEditWndCtrl::kAudioPageShrink},
        {ClipType::Music, "Audio Inspector", 1, false, MedieEditWndCtrl::kAudioPageShrink},
        {ClipType::Image, "Photo Inspector", 0, true, 0},
    };
    for (const Case& c : cases) {
        // All cases share the same lines, so the trace names the clip type in a failure message.
        SCOPED_TRACE(toStored(c.clipType));
        // Removes the clip of the case before, so each type is placed on an empty timeline.
        timeline().clearTimeline(g_projectType);
        MedieEditWndCtrl& window = open(place(c.clipType, 4000));
        EXPECT_EQ(window.windowTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(window.selectedTab(), c.tab);
        EXPECT_TRUE(window.tab(c.tab)->isVisible());
        // With two tabs, 1 - tab is the other one: 0 gives 1 and 1 gives 0.
        EXPECT_FALSE(window.tab(1 - c.tab)->isVisible());
        EXPECT_EQ(window.pageButtons()->isVisible(), c.pageButtons);
        // Measured from the page's own height, so a new page layout does not break the test as
        // long as the shrink stays the same.
        EXPECT_EQ(window.height(), window.originRect().height() - c.shrink);
        EXPECT_EQ(window.width(), MedieEditWndCtrl::kWidth);
        const bool sound = c.clipType != ClipType::Video && c.clipType != ClipType::Image;
        // The row can be null on pages without it, so the pointer is tested first; a missing row
        // and a hidden one both count as not shown.
        EXPECT_EQ(window.audioSpeedRow() && window.audioSpeedRow()->isVisible(), sound);
        expectRowsInside(window);
    }
}

TEST_F(MediaInspector, TheSoundTabShrinksTheWindowOnceAndVideoRestoresIt)
{
    // Gives the grey of the tab that is not selected, 0.5 in each channel. The settings are
    // global, so the entry is taken out again below and does not reach other tests.
    g_dicAppSetting.insert(QStringLiteral("EditViewTextColor"), 0.5);
    MedieEditWndCtrl& window = open(place(ClipType::Video, 4000));
    const QPoint topLeft = window.pos();
    const int origin = window.originRect().height();
    click(window.btnAudio());
    EXPECT_EQ(window.selectedTab(), 1);
    EXPECT_EQ(window.height(), origin - MedieEditWndCtrl::kSoundTabShrink);
    expectRowsInside(window);
    // A second click on the open tab must not shrink the window again, which would leave it two
    // shrinks below its origin.
    click(window.btnAudio());
    EXPECT_EQ(window.height(), origin - MedieEditWndCtrl::kSoundTabShrink);
    EXPECT_EQ(window.btnAudio()->textColor(), QColor(Qt::white));
    EXPECT_EQ(window.btnVideo()->textColor(), QColor::fromRgbF(0.5, 0.5, 0.5));
    g_dicAppSetting.remove(QStringLiteral("EditViewTextColor"));
    click(window.btnVideo());
    EXPECT_EQ(window.selectedTab(), 0);
    EXPECT_EQ(window.height(), origin);
    // Shrinking and growing must leave the top left corner where it was.
    EXPECT_EQ(window.pos(), topLeft);
}

TEST_F(MediaInspector, AVideoClipWithoutSoundKeepsItsSoundRowsDisabled)
{
    const auto withSound = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 4000));
    click(open(withSound).btnAudio());
    EXPECT_TRUE(inspector().volumeRow()->slider()->isEnabled());

    const auto silent = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 4000, 4000));
    // Taken off before the window opens, because the rows are to find no sound when they are set
    // up.
    silent->setAudioClip(nullptr);
    MedieEditWndCtrl& window = open(silent);
    click(window.btnAudio());
    for (const AdjustRow* row : {window.volumeRow(), window.fadeInRow(), window.fadeOutRow(), window.pitchRow()})
        EXPECT_FALSE(row->slider()->isEnabled());
    EXPECT_FALSE(window.volumeRow()->increaseButton()->isEnabled());
    click(window.volumeRow()->increaseButton());
    // The disabled button ignores the click, and a video clip without sound reports a volume of 0.
    EXPECT_EQ(silent->getAudioVolume(), 0);
}

TEST_F(MediaInspector, OpeningSnapsTheSpeedToHalfSteps)
{
    // Each speed goes to the nearest half: 1.3 is 2.6 halves, rounded to 3, which is 1.5; 1.2 is
    // 2.4 halves, rounded to 2, which is 1.0.
    const std::pair<double, double> cases[] = {{1.3, 1.5}, {1.2, 1.0}, {1.8, 2.0}, {0.6, 0.5}, {3.9, 4.0}};
    for (auto [speed, snapped] : cases) {
        SCOPED_TRACE(speed);
        timeline().clearTimeline(g_projectType);
        const auto clip = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 4000));
        clip->setSpeedValue(speed);
        MedieEditWndCtrl& window = open(clip);
        // The snapped speed is written to the clip on opening, not just shown in the row.
        EXPECT_DOUBLE_EQ(clip->getSpeedValue(), snapped);
        EXPECT_DOUBLE_EQ(window.videoSpeedRow()->slider()->doubleValue(), snapped);
        EXPECT_EQ(shown(window.videoSpeedRow()), QString::asprintf("%0.1f", snapped));
    }
}

TEST_F(MediaInspector, OpeningAndClosingOnAnEvenSpeedLeavesNothingToUndo)
{
    const auto clip = place(ClipType::Video, 4000);
    // Drops the steps left by placing the clip, so canUndo() speaks of the visit alone.
    undoManager().removeAllActions();
    open(clip);
    closeWindow();
    // A speed of 1.0 already lies on a half step, so opening has nothing to write, and the empty
    // group must not leave an undo step.
    EXPECT_FALSE(undoManager().canUndo());
}

TEST_F(MediaInspector, SpeedSnapsNeverBelowHalfAndTheButtonsLandOnTheLimits)
{
    const auto clip = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 4000));
    MedieEditWndCtrl& window = open(clip);
    InspectorSlider* slider = window.videoSpeedRow()->slider();
    key(slider, Qt::Key_Home);
    EXPECT_DOUBLE_EQ(clip->getSpeedValue(), 0.5);
    EXPECT_EQ(shown(window.videoSpeedRow()), QStringLiteral("0.5"));
    // The clip is already at the lower limit, so the button must leave it at 0.5.
    click(window.videoSpeedRow()->decreaseButton());
    EXPECT_DOUBLE_EQ(clip->getSpeedValue(), 0.5);

    // A quarter above a step rounds up, below it rounds down.
    for (auto [value, snapped] : {std::pair{0.74, 0.5}, {0.75, 1.0}, {1.24, 1.0}, {1.25, 1.5}, {0.1, 0.5}})
        EXPECT_DOUBLE_EQ(MedieEditWndCtrl::adjustFloatValue(value), snapped) << value;

    // Set on the clip while the slider still stands at 0.5. The click starts from the clip, 3.5 +
    // 0.5 = 4.0, where a step from the slider would give 1.0; the next click stays at the limit.
    clip->setSpeedValue(3.5);
    click(window.videoSpeedRow()->increaseButton());
    EXPECT_DOUBLE_EQ(clip->getSpeedValue(), 4.0);
    click(window.videoSpeedRow()->increaseButton());
    EXPECT_DOUBLE_EQ(clip->getSpeedValue(), 4.0);
    EXPECT_EQ(shown(window.videoSpeedRow()), QStringLiteral("4.0"));
    // 4000 ms played at four times the speed last 1000 ms.
    EXPECT_EQ(clip->duration(), 1000);
}

TEST_F(MediaInspector, ColourButtonsStepFromTheModelAndStopAtTheLimits)
{
    const auto clip = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 4000));
    // Both values start one step from their limit, so the first click reaches it and the second
    // has to stay there. Hue ends at -180, brightness at 100.
    clip->setBrightness(99);
    clip->setHue(-179);
    MedieEditWndCtrl& window = open(clip);
    EXPECT_EQ(shown(window.colourRow(Colour::Brightness)), QStringLiteral("99"));
    click(window.colourRow(Colour::Brightness)->increaseButton());
    click(window.colourRow(Colour::Brightness)->increaseButton());
    EXPECT_EQ(clip->getBrightness(), 100);
    EXPECT_EQ(shown(window.colourRow(Colour::Brightness)), QStringLiteral("100"));
    click(window.colourRow(Colour::Hue)->decreaseButton());
    click(window.colourRow(Colour::Hue)->decreaseButton());
    EXPECT_EQ(clip->getHue(), -180);

    // The model, not the slider, is where a step starts.
    clip->setContrast(40);
    // The contrast was 0 when the window opened, so a step from the slider would end at -1 instead
    // of 39.
    click(window.colourRow(Colour::Contrast)->decreaseButton());
    EXPECT_EQ(clip->getContrast(), 39);
    key(window.colourRow(Colour::Saturation)->slider(), Qt::Key_PageUp);
    EXPECT_EQ(clip->getSaturation(), 10);
}

TEST_F(MediaInspector, ThePhotoPageEditsThePhotosColours)
{
    // A photo is a VideoClip as well, so it has the same colour setters; only the page differs.
    const auto photo = std::static_pointer_cast<VideoClip>(place(ClipType::Image, 5000));
    photo->setContrast(-20);
    MedieEditWndCtrl& window = open(photo);
    EXPECT_EQ(shown(window.colourRow(Colour::Contrast)), QStringLiteral("-20"));
    // The photo page has no speed row, so code that uses speedRow() must expect null.
    EXPECT_EQ(window.speedRow(), nullptr);
    click(window.colourRow(Colour::Brightness)->increaseButton());
    EXPECT_EQ(photo->getBrightness(), 1);
    click(window.resetButton(0));
    EXPECT_EQ(photo->getBrightness(), 0);
    // The contrast was set before the window opened and never touched in it; the reset covers the
    // whole page, not only the rows that were moved.
    EXPECT_EQ(photo->getContrast(), 0);
}

TEST_F(MediaInspector, ResetPutsTheVideoPageAtItsMidpoints)
{
    const auto clip = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 4000));
    // Each value starts away from its midpoint, so a field left out of the reset shows up below.
    clip->setBrightness(30);
    clip->setContrast(-40);
    clip->setHue(90);
    clip->setSaturation(100);
    clip->setSpeedValue(2.0);
    clip->setRotation(90);
    clip->setFlipFlag(1);
    MedieEditWndCtrl& window = open(clip);
    click(window.resetButton(0));
    EXPECT_EQ(clip->getBrightness(), 0);
    EXPECT_EQ(clip->getContrast(), 0);
    EXPECT_EQ(clip->getHue(), 0);
    EXPECT_EQ(clip->getSaturation(), 0);
    EXPECT_DOUBLE_EQ(clip->getSpeedValue(), 1.0);
    EXPECT_EQ(clip->getRotation(), 0);
    EXPECT_EQ(clip->getFlipFlag(), 0);
    // ColourCount closes the enum, so a colour added before it is checked here too.
    for (int colour = 0; colour < MedieEditWndCtrl::ColourCount; ++colour)
        EXPECT_EQ(shown(window.colourRow(Colour(colour))), QStringLiteral("0"));
    EXPECT_EQ(shown(window.videoSpeedRow()), QStringLiteral("1.0"));
}

TEST_F(MediaInspector, ClosingCountsEachTouchedKeyOnce)
{
    // Created before the window, so it is in place for whatever the visit counts.
    RecordedUsage usage;
    MedieEditWndCtrl& window = open(place(ClipType::Video, 4000));
    click(window.colourRow(Colour::Brightness)->increaseButton());
    click(window.colourRow(Colour::Brightness)->increaseButton());
    click(window.btnAudio());
    click(window.volumeRow()->increaseButton());
    // The touched keys are only collected during the visit; the counting happens on closing.
    EXPECT_TRUE(usage.counted.isEmpty());
    closeWindow();
    // Two brightness clicks count once. The whole list is compared, so this also shows that the
    // volume of a video clip's sound is not counted.
    EXPECT_EQ(usage.counted, QStringList{QStringLiteral("video_edit/video_brightness")});

    usage.counted.clear();
    MedieEditWndCtrl& music = open(place(ClipType::Music, 4000));
    click(music.volumeRow()->decreaseButton());
    click(music.volumeRow()->decreaseButton());
    click(music.audioSpeedRow()->increaseButton());
    closeWindow();
    // On a music clip the volume is counted, again once for two clicks, while the speed change
    // adds no entry.
    EXPECT_EQ(usage.counted, QStringList{QStringLiteral("audio_edit/audio_volume")});
}

TEST_F(MediaInspector, OneUndoAfterClosingTakesBackTheWholeVisit)
{
    const auto clip = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 4000));
    // A photo behind the clip brings a neighbour into the snapshots, so anything the speed change
    // does to it must be undone as well.
    place(ClipType::Image, 3000, 4000);
    const SavedProject before(timeline());
    MedieEditWndCtrl& window = open(clip);
    click(window.colourRow(Colour::Brightness)->increaseButton());
    key(window.colourRow(Colour::Hue)->slider(), Qt::Key_PageDown, 3);
    click(window.videoSpeedRow()->increaseButton());
    click(window.btnAudio());
    click(window.volumeRow()->decreaseButton());
    key(window.fadeInRow()->slider(), Qt::Key_PageUp);
    key(window.pitchRow()->slider(), Qt::Key_Right, 2);
    click(window.resetButton(1));
    // Comes after the reset, so the pitch ends at -1 and the visit leaves a change even if the
    // reset took back the other sound edits.
    key(window.pitchRow()->slider(), Qt::Key_Left);
    closeWindow();
    // Shows that there is something to take back; otherwise the check after the undo could pass
    // with no edit made.
    EXPECT_FALSE(sameProject(before, SavedProject(timeline())));
    // A single call has to be enough, reset included. It comes after closing because the group is
    // still open before that.
    undoManager().undo();
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
    expectConsistent();
}

TEST_F(MediaInspector, WithoutOneSelectedClipNothingIsWritten)
{
    const auto first = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 4000));
    const auto second = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 4000, 4000));
    const SavedProject before(timeline());

    // With nothing selected the window still builds the video page, so its rows and buttons exist
    // and can be clicked without a clip behind them.
    MedieEditWndCtrl& none = open(nullptr);
    EXPECT_EQ(none.windowTitle(), QStringLiteral("Video Inspector"));
    click(none.colourRow(Colour::Brightness)->increaseButton());
    click(none.videoSpeedRow()->increaseButton());
    click(none.resetButton(0));
    click(none.btnAudio());
    click(none.resetButton(1));
    closeWindow();

    timeline().setClipFocus(first, true, true);
    timeline().setClipFocus(second, true, false);
    // Built by hand, because open() clears the selection and then selects one clip at most.
    auto* both = new MedieEditWndCtrl(&mainWindow);
    both->show();
    click(both->videoSpeedRow()->increaseButton());
    // Deleted before the comparison, so anything written while the window goes away would show up
    // in it.
    delete both;
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));

    // A clip the inspector does not edit opens a window without a page.
    const auto effectClip = place(ClipType::Effect, 2000);
    // Placing the effect clip changed the project, so the earlier snapshot no longer serves.
    const SavedProject withEffect(timeline());
    MedieEditWndCtrl& effect = open(effectClip);
    EXPECT_EQ(effect.pageView(), nullptr);
    EXPECT_EQ(effect.speedRow(), nullptr);
    // Called directly, since without a page there is no reset button to click.
    effect.ResetAction();
    closeWindow();
    EXPECT_TRUE(sameProject(withEffect, SavedProject(timeline())));
}

TEST_F(MediaInspector, DoneClosesTheWindowAndEndsTheUndoGroup)
{
    MedieEditWndCtrl& window = open(place(ClipType::Image, 4000));
    // The open window holds one undo group.
    EXPECT_EQ(undoManager().groupingLevel(), 1);
    click(window.doneButton(0));
    EXPECT_FALSE(window.isVisible());
    // Done has to end the group just as closing does; at level 1, later edits would join the same
    // undo step.
    EXPECT_EQ(undoManager().groupingLevel(), 0);
}
