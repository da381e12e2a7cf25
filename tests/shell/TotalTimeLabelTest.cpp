// SPDX-License-Identifier: GPL-3.0-or-later
// The tool bar's "Total Time" follows every change of the timeline's length, whatever made it:
// "Apply duration to all" in the transition chooser (made while the chooser holds the main
// window), and a song longer than the movie added at the playhead through the File menu's route
// (its sound beyond the main track's end, and the movie longer than the song). It is read as
// drawn, and must say what the player and a saved project take as the length.

#include "MainWindowFixture.h"
#include "RenderFixtures.h"

#include "editors/DurationFields.h"
#include "editors/TransitionEditViewCtrl.h"
#include "model/clips/VideoClip.h"
#include "model/core/GlobalData.h"
#include "shell/ClipEditorMakers.h"
#include "shell/MainWindow.h"
#include "support/TestEnvironment.h"
#include "timeline/TimelineImport.h"
#include "timeline/ScaleAndVernierView.h"
#include "timeline/TimelineViewController.h"
#include "toolkit/ImageButton.h"
#include "toolkit/MyCustomButton.h"
#include "toolkit/TQPopoverWindow.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

class TotalTimeLabel : public LibraryWindowFixture {
protected:
    void SetUp() override
    {
        LibraryWindowFixture::SetUp();
        installClipEditorMakers(controller());
    }

    static QString drawn() { return window().timelineLengthLabel()->text(); }
    // Whether the label shows the timeline's length, within a few seconds.
    static bool showsTheLength()
    {
        return testsupport::waitUntil(
            [] { return drawn() == MainWndController::totalTimeText(timeline().timelineLength() / 1000.0); }, 3000);
    }
};

TEST_F(TotalTimeLabel, FollowsApplyDurationToAllInTheTransitionChooser)
{
    const std::vector<std::shared_ptr<VideoClip>> clips =
        clipsJoinedByTransitions({.count = 3, .length = 4000, .transition = 1000});
    ASSERT_TRUE(clips[1]->hasTransition());
    ASSERT_TRUE(showsTheLength()) << drawn().toStdString();
    const int64_t before = timeline().timelineLength();

    QTest::mouseClick(window().editButton(), Qt::LeftButton);
    auto* popover = qobject_cast<TQPopoverWindow*>(controller().editorWindows().window(EditorWindows::Transition));
    ASSERT_NE(popover, nullptr);
    auto* chooser = qobject_cast<TransitionEditViewCtrl*>(popover->contentViewController());
    ASSERT_NE(chooser, nullptr);
    // The length typed and applied to all with Return, the chooser still open (its changes are
    // one undo step, which ends only when it closes).
    QTest::mouseClick(chooser->applyToAllBox(), Qt::LeftButton, {}, QPoint(8, chooser->applyToAllBox()->height() / 2));
    QLineEdit* seconds = chooser->durationFields()->field(DurationFields::Seconds);
    seconds->setFocus();
    seconds->selectAll();
    QTest::keyClicks(seconds, QStringLiteral("02"));
    QTest::keyClick(seconds, Qt::Key_Return);
    ASSERT_EQ(clips[1]->transitionDuration(), 2000) << "applied to all";
    ASSERT_TRUE(popover->isVisible());
    // The main track is laid out again when the timeline's views are rebuilt, a turn later.
    ASSERT_TRUE(testsupport::waitUntil([&] { return timeline().timelineLength() != before; }));
    EXPECT_TRUE(showsTheLength()) << drawn().toStdString() << " for " << timeline().timelineLength() << " ms";

    QTest::mouseClick(chooser->doneButton(), Qt::LeftButton);
    EXPECT_TRUE(showsTheLength()) << drawn().toStdString() << " for " << timeline().timelineLength() << " ms";
}

TEST_F(TotalTimeLabel, FollowsASongLongerThanTheMovie)
{
    timeline().clearTimeline(g_projectType);
    place(ClipType::Video, 3000);
    postProjectChanged(true);
    ASSERT_TRUE(showsTheLength()) << drawn().toStdString();
    const QString song =
        rendertest::ffmpegFile(QStringLiteral("Longer song.m4a"),
                               {"-f", "lavfi", "-i", "sine=frequency=330:sample_rate=48000:duration=6", "-c:a", "aac"});
    ASSERT_FALSE(song.isEmpty());

    // The playhead 2 s in: the song goes in there and ends past its own length.
    TimelineViewController& area = *controller().timelineViewController();
    QAccessibleInterface* ruler = QAccessible::queryAccessibleInterface(area.scaleAndVernierView());
    ASSERT_NE(ruler, nullptr);
    ruler->valueInterface()->setCurrentValue(2000);
    ASSERT_EQ(area.scaleAndVernierView()->vernierTime(), 2000);

    controller().addFilesToTimeline({song});
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            return !area.importer().isImporting()
                   && timeline().CommonTrackByType({TrackType::Music, 0})->getAllClips().size() == 1;
        },
        30000));
    ASSERT_GE(timeline().timelineLength(), 7900);
    EXPECT_TRUE(showsTheLength()) << drawn().toStdString() << " for " << timeline().timelineLength() << " ms";
}

}  // namespace
