// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive tools such as screen readers read of the main window, through Qt's
// accessibility interfaces (which the desktop's accessibility bus is fed from), with a project
// of clips of several kinds: every control has its role and name, nothing a user can act on is
// unnamed, the clips tell their kind, start and length, the sliders and the time display their
// values, and a press on a clip selects it.

#include "MainWindowFixture.h"

#include "model/clips/VideoClip.h"
#include "player/CustomSliderBar.h"
#include "player/PlayerViewController.h"
#include "shell/MainWindow.h"
#include "support/AccessibleTree.h"
#include "timeline/ClipView.h"
#include "timeline/ScaleAndVernierView.h"
#include "timeline/TimelineGeometry.h"
#include "timeline/TimelineViewController.h"
#include "timeline/TrackView.h"
#include "timeline/TransitionView.h"
#include "toolkit/ImageButton.h"
#include "toolkit/TQCustomSliderCell.h"
#include "toolkit/TQTimeView.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTableInterface>
#include <QAccessibleValueInterface>
#include <QTest>

namespace {

// Reads the main window as a screen reader would: the helper here asks Qt for an object's
// accessible interface, and the tests compare its role, name, description, state, value and
// actions with the project. SetUp lays out two clips on the video track joined by a transition, a
// title and a piece of music, and the tests find a clip's view through viewOf(). Actions go in
// through the interfaces and are checked on the clips themselves, and then read back. Times are in
// milliseconds at 25 frames a second, so a frame lasts 40 ms and the last field of a time text
// counts frames.
QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

class AccessibilityTest : public MainWindowFixture {
protected:
    // The transition has to be set before the sort, because it makes the two video clips overlap:
    // the picture is placed at 3000, and 3000 - 1000 puts it at 2000. The change is posted last,
    // when the clips have their final times, and the tests look for views only after that.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        _harbour = placeMediaFile(QStringLiteral("/media/Harbour at dawn.mp4"), 3000);
        _harbour->setTransitionResource(transitionResource(QStringLiteral("Dissolve")));
        _harbour->setTransitionDuration(1000);
        _picture = place(ClipType::Image, 2000, 3000);
        // The length comes first and the start second: 1500 ms long, starting at 520 ms. Both are
        // chosen to test frames, since 520 / 40 is exactly 13 while the length does not end on a
        // whole frame.
        _title = place(ClipType::Title, 1500, 520);
        _music = place(ClipType::Music, 4000, 1000);
        timeline().sortVideoTrackClips();
        postProjectChanged(true);
    }

    static TimelineViewController& timelineArea() { return *controller().timelineViewController(); }
    static PlayerViewController& preview() { return *controller().playerViewController(); }
    // Finds the view that shows a clip, or null when there are no views or none shows it. Tests
    // call it again after an action instead of keeping the pointer, so they read the view that is
    // in place by then.
    static ClipView* viewOf(const std::shared_ptr<CommonClip>& clip)
    {
        for (ClipView* view : timelineArea().allClipViews().value_or(QList<ClipView*>())) {
            if (TimelineGeometry::clipOfView(*view) == clip)
                return view;
        }
        return nullptr;
    }
    // Looks a control up by object name and type. A wrong name or type gives null, which callers
    // check before use.
    template <class Widget>
    static Widget* previewChild(const char* name)
    {
        return preview().findChild<Widget*>(QLatin1String(name));
    }

    std::shared_ptr<VideoClip> _harbour;
    std::shared_ptr<CommonClip> _picture, _title, _music;
};

TEST_F(AccessibilityTest, TheMainWindowsControlsHaveTheirRolesAndNames)
{
    MainWindow& w = window();
    // The expected names are what a user hears and need not follow the code's names: trimButton
    // reads "Split", and the PIP button reads "PiP". Buttons that switch between the library's
    // sections are expected as check boxes, because they stay on, and plain commands as buttons.
    const struct {
        QObject* control;
        QAccessible::Role role;
        const char* name;
    } cases[] = {
        {w.resourceButton(MainWindow::Media), QAccessible::CheckBox, "Media"},
        {w.resourceButton(MainWindow::Title), QAccessible::CheckBox, "Title"},
        {w.resourceButton(MainWindow::Effect), QAccessible::CheckBox, "Effect"},
        {w.resourceButton(MainWindow::PIP), QAccessible::CheckBox, "PiP"},
        {w.resourceButton(MainWindow::Transition), QAccessible::CheckBox, "Transition"},
        {w.resourceButton(MainWindow::Intro), QAccessible::CheckBox, "Intro/Credit"},
        {w.mediabrowserButton(), QAccessible::CheckBox, "Media Browser"},
        {w.videoRecordButton(), QAccessible::Button, "Video Recording"},
        {w.audioRecordButton(), QAccessible::Button, "Voice Over"},
        {w.deleteButton(), QAccessible::Button, "Delete"},
        {w.trimButton(), QAccessible::Button, "Split"},
        {w.cropButton(), QAccessible::Button, "Crop"},
        {w.rotateButton(), QAccessible::Button, "Rotate"},
        {w.powertoolButton(), QAccessible::Button, "Power Tool"},
        {w.editButton(), QAccessible::Button, "Edit"},
        {w.exportButton(), QAccessible::Button, "Export"},
        {w.decTimelineScaleButton(), QAccessible::Button, "Zoom out"},
        {w.incTimelineScaleButton(), QAccessible::Button, "Zoom in"},
        {w.timelineScaleSlider(), QAccessible::Slider, "Zoom"},
        {w.playerRevealTime(), QAccessible::StaticText, "Current Time"},
        {previewChild<ImageButton>("btnForBack"), QAccessible::Button, "Previous Frame"},
        {previewChild<ImageButton>("btnForPlay"), QAccessible::Button, "Play"},
        {previewChild<ImageButton>("btnForNext"), QAccessible::Button, "Next Frame"},
        {previewChild<ImageButton>("btnForSnapshot"), QAccessible::Button, "Snapshot"},
        {previewChild<ImageButton>("btnForFullscreen"), QAccessible::Button, "Full Screen"},
        {previewChild<CustomSliderBar>("progressBar"), QAccessible::Slider, "Playback Position"},
        {timelineArea().scaleAndVernierView(), QAccessible::Slider, "Playhead"},
        {w.resourceView(), QAccessible::Client, "Library"},
        {w.playerView(), QAccessible::Client, "Preview"},
        {w.timelineView(), QAccessible::Client, "Timeline"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stops the test at a control that could not be found, with the trace above telling which
        // row it was, since the null pointer itself would not.
        ASSERT_NE(c.control, nullptr);
        QAccessibleInterface* control = accessible(c.control);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->role(), c.role);
        // Compared as std::string so that a failure prints readable text.
        EXPECT_EQ(control->text(QAccessible::Name).toStdString(), c.name);
    }
}

TEST_F(AccessibilityTest, EveryShownControlAUserCanActOnIsNamed)
{
    ASSERT_NE(accessible(&window()), nullptr);
    int interactive = 0;
    const QStringList unnamed = testsupport::unnamedControls(&window(), &interactive);
    // An empty list of unnamed controls would also come from a walk that reached nothing, so the
    // number of controls visited must be at least 30.
    EXPECT_GE(interactive, 30) << "the walk reached the window's controls";
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1Char('\n')).toStdString();
}

TEST_F(AccessibilityTest, TheTracksAndClipsTellTheirNamesKindsAndTimes)
{
    // Frames come from the remainder below a second, cut down to whole frames: the title's 1500 ms
    // is 1 s and 500 / 40 = 12.5, read as 01:12. The video clip's text also carries its
    // transition, which takes its last second, from 3000 - 1000 = 2000 ms. The picture starts at
    // that same time, as the two overlap.
    const struct {
        std::shared_ptr<CommonClip> clip;
        const char* track;
        const char* name;
        const char* description;
    } cases[] = {
        {_harbour, "Video Track", "Harbour at dawn",
         "Video, starts at 00:00:00:00, 00:00:03:00 long; Transition Dissolve, starts at 00:00:02:00, 00:00:01:00 "
         "long"},
        {_picture, "Video Track", "Image", "Image, starts at 00:00:02:00, 00:00:02:00 long"},
        {_title, "Title Track", "Title", "Title, starts at 00:00:00:13, 00:00:01:12 long"},
        {_music, "Music Track", "clip", "Music, starts at 00:00:01:00, 00:00:04:00 long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        ClipView* view = viewOf(c.clip);
        ASSERT_NE(view, nullptr);
        QAccessibleInterface* clip = accessible(view);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->role(), QAccessible::ListItem);
        EXPECT_EQ(clip->text(QAccessible::Name).toStdString(), c.name);
        EXPECT_EQ(clip->text(QAccessible::Description).toStdString(), c.description);
        // The row is reached from the clip as its accessible parent, so this also checks that the
        // clip hangs under the right track.
        QAccessibleInterface* row = clip->parent();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->role(), QAccessible::List);
        EXPECT_EQ(row->text(QAccessible::Name).toStdString(), c.track);
        EXPECT_TRUE(clip->state().selectable);
    }
}

TEST_F(AccessibilityTest, APressOnAClipSelectsItAloneAsAClickDoes)
{
    // Selects a clip on another track first, so that the press below has a selection to replace.
    accessible(viewOf(_title))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(_title->focus());

    QAccessibleInterface* picture = accessible(viewOf(_picture));
    ASSERT_NE(picture, nullptr);
    QAccessibleActionInterface* actions = picture->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    // Read before the press, so that the selected state found afterwards must come from it.
    EXPECT_FALSE(picture->state().selected);

    actions->doAction(QAccessibleActionInterface::pressAction());

    EXPECT_TRUE(_picture->focus());
    // A press replaces the selection across tracks: the title loses its focus although the picture
    // is on the video track.
    EXPECT_FALSE(_title->focus());
    EXPECT_FALSE(_harbour->focus());
    // The state that assistive tools read must agree with the clips' own focus flags checked
    // above.
    EXPECT_TRUE(accessible(viewOf(_picture))->state().selected);
    EXPECT_FALSE(accessible(viewOf(_title))->state().selected);
}

TEST_F(AccessibilityTest, AClipsTransitionIsSelectedThroughItsClipAndThenReadAsAnItem)
{
    ClipView* harbour = viewOf(_harbour);
    ASSERT_NE(harbour, nullptr);
    QAccessibleActionInterface* actions = accessible(harbour)->actionInterface();
    // The action belongs to the clip that holds the transition, here the first of the two it
    // joins. The second clip must not offer it.
    ASSERT_TRUE(actions->actionNames().contains(QStringLiteral("Select Transition")));
    EXPECT_FALSE(
        accessible(viewOf(_picture))->actionInterface()->actionNames().contains(QStringLiteral("Select Transition")))
        << "a clip without a transition has no such action";

    actions->doAction(QStringLiteral("Select Transition"));

    // A transition has a selection flag of its own, separate from the clip's focus().
    EXPECT_TRUE(_harbour->transFocus());
    // The view is looked up again, not taken from the pointer held since before the action.
    TransitionView* transition = viewOf(_harbour)->transitionView();
    ASSERT_NE(transition, nullptr);
    EXPECT_TRUE(transition->isVisible());
    QAccessibleInterface* item = accessible(transition);
    EXPECT_EQ(item->role(), QAccessible::ListItem);
    EXPECT_EQ(item->text(QAccessible::Name), QStringLiteral("Dissolve"));
    // The same wording as the second half of the clip's description, so both places tell the same
    // times.
    EXPECT_EQ(item->text(QAccessible::Description),
              QStringLiteral("Transition Dissolve, starts at 00:00:02:00, 00:00:01:00 long"));
    EXPECT_TRUE(item->state().selected);
}

// A row reads its clips in time order, whatever order the timeline stacked their views in (it
// raises the view a user works on), and offers their selection as a table of one column.
TEST_F(AccessibilityTest, ATrackListsItsClipsInTimeOrderAndOffersTheirSelection)
{
    // Raising moves the view to the end of its siblings. A row that followed the stacking order
    // would now list the picture first, so the checks on children 0 and 1 would fail.
    viewOf(_harbour)->raise();
    QAccessibleInterface* row = accessible(viewOf(_harbour))->parent();
    ASSERT_NE(row, nullptr);
    // Only the video track's clips count: the title and the music are in rows of their own, and
    // the transition, not selected here, adds no child.
    ASSERT_EQ(row->childCount(), 2);
    EXPECT_EQ(row->child(0)->object(), viewOf(_harbour)) << "the clip at 0 s first";
    EXPECT_EQ(row->child(1)->object(), viewOf(_picture));
    // The reverse lookup has to use the same time order as child().
    EXPECT_EQ(row->indexOfChild(accessible(viewOf(_picture))), 1);

    QAccessibleTableInterface* table = row->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->columnCount(), 1);
    EXPECT_EQ(table->cellAt(1, 0)->object(), viewOf(_picture));
    // Rows are numbered as the children are, so row 1 is the picture.
    EXPECT_TRUE(table->selectRow(1));
    EXPECT_TRUE(_picture->focus());
    // Selecting a row adds to the selection, unlike the press action, which replaces it. Row 0
    // therefore joins row 1.
    EXPECT_TRUE(table->selectRow(0));
    EXPECT_TRUE(_harbour->focus() && _picture->focus()) << "a selection of both, as Ctrl+click makes";
    EXPECT_EQ(table->selectedRows(), QList<int>({0, 1}));
    // Takes out row 0 alone, so row 1 stays selected and the count falls from 2 to 1.
    EXPECT_TRUE(table->unselectRow(0));
    EXPECT_FALSE(_harbour->focus());
    EXPECT_FALSE(table->isRowSelected(0));
    EXPECT_TRUE(table->isRowSelected(1));
    EXPECT_EQ(table->selectedRowCount(), 1);
}

TEST_F(AccessibilityTest, TheSlidersAndTheTimeDisplayTellTheirValues)
{
    MainWindow& w = window();
    QAccessibleValueInterface* zoom = accessible(w.timelineScaleSlider())->valueInterface();
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->currentValue().toInt(), w.timelineScaleSlider()->value());
    w.incTimelineScaleButton()->click();
    // The interface obtained before the click is used again: it must read the slider's present
    // value, not one kept from when it was made.
    EXPECT_EQ(zoom->currentValue().toInt(), w.timelineScaleSlider()->value());

    // The playhead: set through the slider as a screen reader does, read back everywhere.
    QAccessibleInterface* ruler = accessible(timelineArea().scaleAndVernierView());
    QAccessibleValueInterface* playhead = ruler->valueInterface();
    ASSERT_NE(playhead, nullptr);
    // The project ends with the music, at 1000 + 4000 = 5000 ms, later than the picture's 2000 +
    // 2000 = 4000. The last position is one millisecond before that end.
    EXPECT_EQ(playhead->maximumValue().toLongLong(), 4999);
    // 3500 / 40 is 87.5, so the playhead goes to frame 87, at 87 * 40 = 3480 ms. As text that is 3
    // s and 480 / 40 = 12 frames.
    playhead->setCurrentValue(3500);
    EXPECT_EQ(timelineArea().scaleAndVernierView()->vernierTime(), 3480) << "down to a whole frame";
    EXPECT_EQ(playhead->currentValue().toLongLong(), 3480);
    EXPECT_EQ(ruler->text(QAccessible::Value), QStringLiteral("00:00:03:12"));

    // Drawing a time is what sets the one read back: 61040 ms is 1 min, 1 s and 40 ms, and 40 ms
    // is one frame at the rate of 25 passed here.
    w.playerRevealTime()->drawTime(61'040, QPointF(4, 10), true, 25);
    QAccessibleInterface* time = accessible(w.playerRevealTime());
    EXPECT_EQ(time->text(QAccessible::Value), QStringLiteral("00:01:01:01"));
    EXPECT_EQ(time->text(QAccessible::Description), QStringLiteral("00:01:01:01"));

    auto* bar = previewChild<CustomSliderBar>("progressBar");
    ASSERT_NE(bar, nullptr);
    QAccessibleValueInterface* position = accessible(bar)->valueInterface();
    ASSERT_NE(position, nullptr);
    // Compared with the bar's own length and position, so the check holds wherever the preview
    // stands at this point.
    EXPECT_EQ(position->maximumValue().toLongLong(), bar->length());
    EXPECT_EQ(position->currentValue().toLongLong(), bar->pos());
    EXPECT_EQ(accessible(bar)->text(QAccessible::Value), TQTimeView::timeText(bar->pos(), 25));
}

}  // namespace
