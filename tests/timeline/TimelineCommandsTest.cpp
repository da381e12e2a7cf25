// SPDX-License-Identifier: GPL-3.0-or-later
// Selection, context menus and edit commands of the timeline controller, with mouse events on
// the real track area over the real model: the focus of views and model kept equal, the menu
// chosen for each clip type and selection, the permissions, and each edit as one undo step that
// brings the project and the playhead back.

#include "ControllerFixture.h"
#include "SavedProject.h"

#include "model/clips/PIPClip.h"
#include "model/core/GlobalKeys.h"
#include "timeline/ClipView.h"
#include "timeline/TimelineGeometry.h"
#include "timeline/TimelineMenus.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewController.h"
#include "timeline/TransitionView.h"
#include "toolkit/EditMenu.h"
#include "toolkit/EditMenuItem.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include <cmath>

using namespace timelinetest;

namespace {

// Turns a row's key into the text TimelineMenus gives for it, which row() then looks for on the
// menu, so most tests name rows by key and not by the text on show.
QString title(const char* key)
{
    return TimelineMenus::title(key);
}

// Shared steps for the tests below. Tests that put clips straight into the model call rebuild()
// before they look for a view or click; after commands and clicks they call settle() before
// reading views, model or preview.
class TimelineCommandsTest : public ControllerFixture {
protected:
    // The base fixture goes first because controller() is used right after it. The fixed scale
    // gives clips the same widths in each test, which click positions depend on.
    void SetUp() override
    {
        ControllerFixture::SetUp();
        controller().setTimelineScaleValue(560);
        rebuildOnChangeNotices();
    }
    // Closes the menus while the controller still exists, since a test may end, or stop at a
    // failed assertion, with one open. The loop counts from 0 to MenuCount and so relies on the
    // kinds being numbered without gaps.
    void TearDown() override
    {
        for (int kind = 0; kind < TimelineMenus::MenuCount; ++kind)
            controller().menus().menu(TimelineMenus::Kind(kind))->dropDown();
        ControllerFixture::TearDown();
    }

    // A press and release with the left button on the middle of `clip`'s view, with
    // `modifiers` held.
    void click(const std::shared_ptr<CommonClip>& clip, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The view is looked up afresh at each click. A failed ASSERT leaves this helper alone and
        // not the test that called it, so the checks after the click still run.
        const ClipView* view = viewOf(clip);
        ASSERT_NE(view, nullptr);
        // The events go to the track area and not to the clip's view, so the middle of the view
        // has to be expressed in the track area's coordinates.
        const QPointF at = view->mapTo(&trackArea(), view->rect().center());
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // Qt counts the pressed button among the held buttons on a press but no longer on its
            // release, while the button that caused the event is the left one both times.
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent event(type, at, trackArea().mapToGlobal(at), Qt::LeftButton, held, modifiers);
            QApplication::sendEvent(&trackArea(), &event);
        }
        settle();
    }
    // The selected clips, by their view's order, as indexes into `clips`; and a check that the
    // model's focus flags say the same as the views'.
    std::vector<int> selected(const ClipList& clips) const
    {
        // Indexes come out in the order of the views, not of `clips`, so expected values such as
        // {1, 3} need the two orders to agree. A selected clip that is missing from `clips` adds
        // nothing to the result.
        std::vector<int> result;
        for (ClipView* view : clipViews()) {
            const std::shared_ptr<CommonClip> clip = TimelineGeometry::clipOfView(*view);
            EXPECT_EQ(view->focus(), clip->focus()) << "view and model focus differ";
            // A transition has a focus of its own beside its clip's, so it is compared separately,
            // and just for video clips whose view shows one.
            if (const auto video = std::dynamic_pointer_cast<VideoClip>(clip); video && view->transitionView()) {
                EXPECT_EQ(view->transitionView()->focus(), video->transFocus());
            }
            for (int index = 0; index < clips.size(); ++index) {
                if (view->focus() && clips[index]->isSameClip(clip.get()))
                    result.push_back(index);
            }
        }
        return result;
    }
    EditMenu* menu(TimelineMenus::Kind kind) const { return controller().menus().menu(kind); }
    // Finds the row by the title it has now and gives null when no row reads so. Titles and
    // greying are brought up to date by menuForClipView(), so tests that check them call that
    // first.
    EditMenuItem* row(TimelineMenus::Kind kind, const char* key) const
    {
        return menu(kind)->menuItemWithTitle(title(key));
    }
    // Puts the playhead at `time` as the preview would.
    void playheadAt(qint64 time)
    {
        // The preview's position and the player sync's vernier time are two separate values;
        // setting one alone would leave commands and checks with different playheads.
        previewShowsTimelineAt(time);
        controller().playerSync().setCurVernierTime(time);
    }
    // The preview keeps seconds as a floating-point number. Rounding, not truncating, keeps a
    // value such as 4.999 s from turning into 4998 ms.
    qint64 previewMs() const { return std::llround(preview.position * 1000); }
    // Two main-track clips of 4000 ms, the first with a transition of `length` ms.
    std::pair<std::shared_ptr<VideoClip>, std::shared_ptr<VideoClip>> clipsWithTransition(qint64 length)
    {
        // The transition belongs to the first clip of the pair, so tests reach it through that
        // clip and its view. The checks are EXPECT because ASSERT cannot be used in a function
        // that returns a value.
        const auto first = videoClip(4000);
        const auto second = videoClip(4000);
        EXPECT_TRUE(track(TrackType::Video)->addClip(first, 0));
        EXPECT_TRUE(track(TrackType::Video)->addClip(second, 4000));
        first->setTransitionResource(transitionResource(QStringLiteral("Dissolve")));
        first->setTransitionDuration(length);
        timeline().sortVideoTrackClips();
        rebuild();
        return {first, second};
    }
};

// ---- selection --------------------------------------------------------------------------------

TEST_F(TimelineCommandsTest, ClicksSelectAsTheModifiersSayAndTheModelFollows)
{
    // Clip number i starts at 2000 * i on one row, so the order in time matches the indexes that
    // selected() reports.
    const ClipList music = {place(ClipType::Music, 1000, 0), place(ClipType::Music, 1000, 2000),
                            place(ClipType::Music, 1000, 4000), place(ClipType::Music, 1000, 6000)};
    rebuild();
    using Selection = std::vector<int>;

    click(music[1]);
    EXPECT_EQ(selected(music), Selection({1})) << "a plain click";
    click(music[3], Qt::ControlModifier);
    EXPECT_EQ(selected(music), Selection({1, 3})) << "Ctrl adds";
    click(music[1], Qt::ControlModifier);
    EXPECT_EQ(selected(music), Selection({3})) << "Ctrl takes away";
    // The Ctrl-click before this took clip 1 out of the selection but still made it the anchor.
    // Shift on clip 0 therefore selects 0 to 1 and drops clip 3, which lies outside that range.
    click(music[0], Qt::ShiftModifier);
    EXPECT_EQ(selected(music), Selection({0, 1})) << "Shift from the anchor set by the last Ctrl-click";
    // The range is measured again from clip 1, not added to the last one: 1 to 2 is selected and
    // clip 0 falls out. Had the Shift-click moved the anchor to clip 0, the result would be 0 to
    // 2.
    click(music[2], Qt::ShiftModifier);
    EXPECT_EQ(selected(music), Selection({1, 2})) << "the anchor stays";
    click(music[2]);
    EXPECT_EQ(selected(music), Selection({2})) << "a plain click keeps only the clicked clip";
    // Qt paints sibling widgets in the order of the parent's child list, so the last child is the
    // one on top.
    EXPECT_EQ(viewOf(music[2])->parentWidget()->children().last(), viewOf(music[2])) << "raised above the others";
    EXPECT_TRUE(trackArea().hasFocus());
    EXPECT_GT(delegate.buttonUpdates, 0);
}

TEST_F(TimelineCommandsTest, CtrlOnTheOnlySelectedClipLeavesNothingAndThePreviewGoesToTheStart)
{
    const auto clip = place(ClipType::Music, 2000, 3000);
    rebuild();
    // A plain click also takes the preview to the clip's start, here 3000, which is why other
    // tests place the playhead after clicking and not before.
    click(clip);
    EXPECT_EQ(previewMs(), 3000);
    click(clip, Qt::ControlModifier);
    EXPECT_TRUE(selected({clip}).empty());
    EXPECT_EQ(timeline().focusClipsCount(), 0);
    EXPECT_EQ(previewMs(), 0);
}

TEST_F(TimelineCommandsTest, ShiftWithoutAnAnchorSelectsTheClickedClipOnly)
{
    const ClipList music = {place(ClipType::Music, 1000, 0), place(ClipType::Music, 1000, 2000)};
    rebuild();
    click(music[0]);
    rebuild();  // forgets the anchor
    // With no anchor there is no range to span, so Shift acts like a plain click: clip 0 is not
    // included, and the clicked clip becomes the anchor for the next Shift-click.
    click(music[1], Qt::ShiftModifier);
    EXPECT_EQ(selected(music), std::vector<int>({1}));
    EXPECT_EQ(controller().shiftStartClipView(), viewOf(music[1]));
}

TEST_F(TimelineCommandsTest, SelectAllSelectsEveryClipOfEveryRow)
{
    const ClipList clips = {place(ClipType::Video, 2000), place(ClipType::Title, 1000, 500),
                            place(ClipType::PIPVideo, 1000), place(ClipType::Music, 1000, 4000)};
    rebuild();
    ASSERT_TRUE(controller().isPermitSelectAll());
    // No click comes first in this test to give the track area the keyboard focus, so it is set by
    // hand before the shortcut is sent.
    trackArea().setFocus();
    QTest::keyClick(&trackArea(), Qt::Key_A, Qt::ControlModifier);
    // The views are counted through selected() and the model through its own counter, so a
    // selection that reached one side alone would fail.
    EXPECT_EQ(selected(clips).size(), 4u);
    EXPECT_EQ(timeline().focusClipsCount(), 4);
}

TEST_F(TimelineCommandsTest, ATransitionClickSelectsItAloneInViewAndModel)
{
    const auto [first, second] = clipsWithTransition(1000);
    // Another clip is selected first, so that the empty clip selection below proves the transition
    // replaced it and did not merely join it.
    click(second);
    controller().setTransitionOfClipViewFocus(viewOf(first));
    EXPECT_TRUE(selected({first, second}).empty());
    EXPECT_TRUE(viewOf(first)->transitionView()->focus());
    EXPECT_TRUE(first->transFocus());
    // The model counts a focused transition like a clip: the count is 1 although no clip is
    // selected.
    EXPECT_EQ(timeline().focusClipsCount(), 1);
    EXPECT_GT(delegate.overlayRemovals, 0);

    // A selected transition can be deleted, but it cannot be cut or copied on its own.
    EXPECT_TRUE(controller().isPermitDelete());
    EXPECT_FALSE(controller().isPermitCut());
    EXPECT_FALSE(controller().isPermitCopy());
}

// ---- context menus ----------------------------------------------------------------------------

TEST_F(TimelineCommandsTest, TheMenuFollowsTheClipTypeAndTheSelection)
{
    struct Case {
        ClipType clipType;
        TimelineMenus::Kind menu;
    };
    const Case cases[] = {
        {ClipType::Video, TimelineMenus::VideoMenu},  {ClipType::Image, TimelineMenus::PhotoMenu},
        {ClipType::Audio, TimelineMenus::AudioMenu},  {ClipType::Music, TimelineMenus::AudioMenu},
        {ClipType::Record, TimelineMenus::AudioMenu}, {ClipType::Effect, TimelineMenus::OtherMenu},
        {ClipType::Title, TimelineMenus::OtherMenu},  {ClipType::PIPVideo, TimelineMenus::PIPMenu},
        {ClipType::PIPImage, TimelineMenus::PIPMenu},
    };
    for (const Case& c : cases) {
        // Each clip is removed again at the end of its round, so the next type is clicked with no
        // other clip on the timeline.
        const auto clip = place(c.clipType, 2000, 8000);
        rebuild();
        click(clip);
        EXPECT_EQ(controller().menuForClipView(viewOf(clip)), menu(c.menu)) << "clip type " << toStored(c.clipType);
        trackFor(c.clipType)->removeClip(clip);
        rebuild();
    }

    // The two clips differ in type, and alone they would get the audio menu and the other menu.
    // With both selected the selection decides, whichever view is asked about.
    const auto a = place(ClipType::Music, 1000, 0);
    const auto b = place(ClipType::Title, 1000, 0);
    rebuild();
    click(a);
    click(b, Qt::ControlModifier);
    EXPECT_EQ(controller().menuForClipView(viewOf(a)), menu(TimelineMenus::MultiMenu)) << "two selected";
    EXPECT_EQ(controller().menuForClipView(nullptr), menu(TimelineMenus::MultiMenu)) << "empty track space";
    // The selection is unchanged from the checks above, so the missing menu can come from the
    // delegate's refusal alone.
    delegate.canOperate = false;
    EXPECT_EQ(controller().menuForClipView(viewOf(a)), nullptr) << "another window is open";
}

TEST_F(TimelineCommandsTest, TheMenusHoldTheirRowsInOrder)
{
    // Writes a menu as one string, rows parted by bars and separators shown as a dash, so that one
    // comparison covers titles, order and number of rows.
    const auto titles = [this](TimelineMenus::Kind kind) {
        QStringList result;
        for (int index = 0; index < menu(kind)->menuItemCount(); ++index) {
            const EditMenuItem* item = menu(kind)->menuItemAtIndex(index);
            result.append(item->isSeparator() ? QStringLiteral("-") : item->title());
        }
        return result.join(QLatin1Char('|')).toStdString();
    };
    // The shared part ends in a bar so that a menu's own rows can be appended directly. The other
    // menu has no rows of its own, so its check cuts that last bar off.
    const std::string common = "Show Inspector|-|Cut|Copy|Paste|Delete|-|Split|Trim to Playhead|";
    EXPECT_EQ(titles(TimelineMenus::VideoMenu), common + "Crop|Rotate|Power Tool|-|Detach Audio|Mute");
    EXPECT_EQ(titles(TimelineMenus::AudioMenu), common + "Adjust Volume");
    EXPECT_EQ(titles(TimelineMenus::PhotoMenu), common + "Crop|Rotate|Delete Motion|Power Tool|-|Duration");
    EXPECT_EQ(titles(TimelineMenus::TransitionMenu), "Show Inspector|-|Paste|Delete|-|Trim to Playhead|Duration");
    EXPECT_EQ(titles(TimelineMenus::OtherMenu), common.substr(0, common.size() - 1));
    EXPECT_EQ(titles(TimelineMenus::PIPMenu), common + "Delete Motion|Green Screen");
    EXPECT_EQ(titles(TimelineMenus::MultiMenu), "Cut|Copy|Paste|Delete|-|Split");
}

TEST_F(TimelineCommandsTest, MuteAndDetachFollowTheClipsSound)
{
    const auto loud = videoClip(2000);
    const auto silent = videoClip(2000);
    ASSERT_TRUE(track(TrackType::Video)->addClip(loud, 0));
    ASSERT_TRUE(track(TrackType::Video)->addClip(silent, 2000));
    // This clip loses its sound altogether, while `loud` is later set to volume 0. The menu treats
    // the two differently: volume 0 offers Unmute, no sound leaves Mute greyed.
    track(TrackType::Video)->removeAudioOfVideoClip(silent);
    rebuild();

    click(loud);
    // Called for its side effect and not its result: it sets the titles and greying of the rows
    // for this clip, which the next lines read.
    controller().menuForClipView(viewOf(loud));
    ASSERT_NE(row(TimelineMenus::VideoMenu, "Mute"), nullptr);
    EXPECT_TRUE(row(TimelineMenus::VideoMenu, "Mute")->isEnable());
    EXPECT_TRUE(row(TimelineMenus::VideoMenu, "Detach Audio")->isEnable());

    loud->setAudioVolume(0);
    controller().menuForClipView(viewOf(loud));
    // Mute and Unmute are one row whose title changes, so looking for the old title has to find
    // nothing.
    EXPECT_EQ(row(TimelineMenus::VideoMenu, "Mute"), nullptr);
    ASSERT_NE(row(TimelineMenus::VideoMenu, "Unmute"), nullptr) << "a silent clip offers Unmute";
    EXPECT_TRUE(row(TimelineMenus::VideoMenu, "Unmute")->isEnable());
    EXPECT_TRUE(controller().isVideoClipMute(viewOf(loud)));

    click(silent);
    controller().menuForClipView(viewOf(silent));
    ASSERT_NE(row(TimelineMenus::VideoMenu, "Mute"), nullptr) << "found again under its new title";
    EXPECT_FALSE(row(TimelineMenus::VideoMenu, "Mute")->isEnable());
    EXPECT_FALSE(row(TimelineMenus::VideoMenu, "Detach Audio")->isEnable());

    const SavedProject before(timeline());
    // Both rows are grey at this point. The actions are sent directly, without a mouse, so the row
    // itself must hold them back.
    row(TimelineMenus::VideoMenu, "Detach Audio")->sendTargetAction();
    row(TimelineMenus::VideoMenu, "Mute")->sendTargetAction();
    settle();
    EXPECT_TRUE(sameProject(before, SavedProject(timeline()))) << "a greyed row sends nothing";
}

// Counts the paint events `view` gets.
class Paints : public QObject {
public:
    // The filter sits on this one view. If a rebuild put a new view in its place, the paints of
    // the new one would not be counted.
    explicit Paints(QWidget& view) { view.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint ? 1 : 0;
        // False passes the event on, so the view still paints while it is being counted.
        return false;
    }
};

// The screen shows what the views draw after a rebuild (rows an edit left alone are not drawn
// again): a clip whose sound was muted, which only the model knows, is drawn again (its sound
// mark), and the selection moved to another row shows.
TEST_F(TimelineCommandsTest, TheScreenShowsWhatTheViewsDrawAfterARebuild)
{
    const auto clip = videoClip(2000);
    ASSERT_TRUE(track(TrackType::Video)->addClip(clip, 0));
    const auto music = makeClip(ClipType::Music, 3000);
    ASSERT_TRUE(timeline().addClip(music, {TrackType::Music, 0}, 0));
    rebuild();
    settle();
    // Reads the pixels the screen shows now. A widget that changed but was never asked to repaint
    // still has its old look here, while `drawn` below renders the widgets anew; the two differ
    // exactly in such stale places.
    const auto onScreen = [this] {
        const QRect area(window.mapToGlobal(QPoint()), window.size());
        return window.screen()
            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto drawn = [this] { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    // Screen and fresh drawing must match before anything changes, or a later difference would say
    // nothing about the edit.
    ASSERT_EQ(onScreen(), drawn());

    clip->setAudioVolume(0);
    // Counting starts after the model changed and before the rebuild, so earlier paints do not
    // hide a view that was left alone.
    const Paints paints(*viewOf(clip));
    rebuild();
    settle();
    EXPECT_GT(paints.count, 0) << "the muted clip's view was not drawn again";
    EXPECT_EQ(onScreen(), drawn());

    click(music);
    EXPECT_EQ(onScreen(), drawn()) << "the selection moved to the music row";
}

// The Mute row does what its action says, whatever its title reads (another language's, or
// the other action's after a stale title).
TEST_F(TimelineCommandsTest, TheMuteRowActsByItsActionNotByItsTitle)
{
    const auto clip = videoClip(2000);
    ASSERT_TRUE(track(TrackType::Video)->addClip(clip, 0));
    rebuild();
    click(clip);
    // Refreshes the menu for the clip's present volume, then takes the row by its action's id,
    // which stays findable when the title is changed.
    const auto muteRow = [&] {
        controller().menuForClipView(viewOf(clip));
        return menu(TimelineMenus::VideoMenu)->menuItemWithId(static_cast<int>(TimelineMenus::Action::Mute));
    };
    EditMenuItem* mute = muteRow();
    ASSERT_NE(mute, nullptr);
    mute->setTitle(QStringLiteral("Stumm"));
    mute->sendTargetAction();
    settle();
    EXPECT_TRUE(controller().isVideoClipMute(viewOf(clip)));

    EditMenuItem* unmute = muteRow();
    ASSERT_NE(unmute, nullptr);
    // The clip is muted now, so the row stands for unmuting while its title is made to say Mute.
    // If the title decided, the clip would stay muted.
    unmute->setTitle(title("Mute"));
    unmute->sendTargetAction();
    settle();
    EXPECT_FALSE(controller().isVideoClipMute(viewOf(clip)));
}

TEST_F(TimelineCommandsTest, ARightClickOpensTheMenuAtThePointerAndItsRowsRunCommands)
{
    const auto clip = place(ClipType::Music, 4000, 0);
    rebuild();
    const ClipView* view = viewOf(clip);
    // A point 20 pixels from the clip's left edge, not its middle, so the menu's corner is
    // compared with the place of the pointer and not with one taken from the clip's centre.
    const QPoint at = view->mapTo(&trackArea(), QPoint(20, view->height() / 2));
    const QPoint global = trackArea().mapToGlobal(at);
    QTest::mousePress(&trackArea(), Qt::RightButton, {}, at);
    QTest::mouseRelease(&trackArea(), Qt::RightButton, {}, at);
    settle();

    EditMenu* audio = menu(TimelineMenus::AudioMenu);
    ASSERT_TRUE(audio->isVisible());
    EXPECT_EQ(audio->geometry().topLeft(), global);
    EXPECT_TRUE(clip->focus()) << "the clicked clip is selected first";
    // The clip starts at 0 and the playhead has not been moved away from there, and a split on an
    // edge is refused.
    EXPECT_FALSE(row(TimelineMenus::AudioMenu, "Split")->isEnable()) << "the playhead is on the clip's start";

    // A chosen row runs its command: Copy, then Paste from the menu of empty space.
    QTest::mouseClick(audio, Qt::LeftButton, {}, row(TimelineMenus::AudioMenu, "Copy")->geometry().center());
    EXPECT_FALSE(audio->isVisible());
    EXPECT_TRUE(controller().isPermitPaste());

    // The click is repeated at the same point with the same clip, so the delegate's answer is the
    // one thing that changed.
    delegate.canOperate = false;
    QTest::mousePress(&trackArea(), Qt::RightButton, {}, at);
    QTest::mouseRelease(&trackArea(), Qt::RightButton, {}, at);
    EXPECT_FALSE(audio->isVisible()) << "no menu while another window is open";
}

TEST_F(TimelineCommandsTest, OpenersGoToTheMainWindow)
{
    const auto pip = place(ClipType::PIPImage, 2000, 0);
    rebuild();
    click(pip);
    EditMenu* pipMenu = controller().menuForClipView(viewOf(pip));
    ASSERT_EQ(pipMenu, menu(TimelineMenus::PIPMenu));
    for (const char* key : {"Show Inspector", "Green Screen"})
        row(TimelineMenus::PIPMenu, key)->sendTargetAction();
    // These rows are triggered straight from menus that do not fit the selected overlay clip,
    // because what counts here is which opener a row calls.
    for (const char* key : {"Crop", "Power Tool", "Rotate", "Duration"})
        row(TimelineMenus::PhotoMenu, key)->sendTargetAction();
    row(TimelineMenus::AudioMenu, "Adjust Volume")->sendTargetAction();
    // The list keeps the order of sending. Inspector, Rotate, Duration and Adjust Volume all
    // arrive as "edit", which gives one such entry at the front and three at the end.
    EXPECT_EQ(delegate.editorsOpened,
              QStringList({"edit", "green screen", "crop", "power tool", "edit", "edit", "edit"}));
}

// ---- permissions ------------------------------------------------------------------------------

TEST_F(TimelineCommandsTest, SplitIsRefusedWhilePlayingAndOnAClipsEdge)
{
    // The clip spans 1000 to 5000, so 3000 lies well inside it and the two edges are the values
    // tried in the loop below.
    const auto clip = place(ClipType::Music, 4000, 1000);
    rebuild();
    click(clip);
    playheadAt(3000);
    EXPECT_TRUE(controller().isPermitSplit());
    EXPECT_TRUE(controller().isPermitTrimToHead());
    // The playhead stays at 3000, where both commands were just allowed, so playing is the sole
    // reason for the refusal.
    preview.playing = true;
    EXPECT_FALSE(controller().isPermitSplit()) << "playing";
    EXPECT_FALSE(controller().isPermitTrimToHead()) << "playing";
    preview.playing = false;
    for (const qint64 edge : {1000, 5000}) {
        playheadAt(edge);
        EXPECT_FALSE(controller().isPermitSplit()) << "on the edge at " << edge;
        EXPECT_FALSE(controller().isPermitTrimToHead()) << "on the edge at " << edge;
    }
}

// ---- edits ------------------------------------------------------------------------------------

TEST_F(TimelineCommandsTest, TrimToPlayheadCutsTheEndFromTheMiddleOnAndTheStartBefore)
{
    struct Case {
        qint64 playhead;
        qint64 duration;
        qint64 playheadAfter;
    };
    // The middle of a 10000 ms clip is 5000. There the end is cut, leaving 0 to 5000 with the
    // playhead in place. At 4999 the start is cut, leaving 10000 - 4999 = 5001, and the clip and
    // the playhead both go to 0.
    for (const Case& c : {Case{5000, 5000, 5000}, Case{4999, 5001, 0}}) {
        const auto clip = videoClip(10000);
        ASSERT_TRUE(track(TrackType::Video)->addClip(clip, 0));
        rebuild();
        click(clip);
        playheadAt(c.playhead);
        const SavedProject before(timeline());
        EXPECT_TRUE(controller().trimToPlayhead());
        settle();
        EXPECT_EQ(clip->position(), 0);
        EXPECT_EQ(clip->duration(), c.duration) << "playhead at " << c.playhead;
        EXPECT_EQ(previewMs(), c.playheadAfter);
        // Level 0 means the edit closed the undo group it opened. One left open would draw later
        // edits into the same step.
        EXPECT_EQ(undoManager().groupingLevel(), 0);
        undoManager().undo();
        settle();
        EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
        EXPECT_EQ(previewMs(), c.playhead) << "undo brings the playhead back";
        track(TrackType::Video)->removeClip(clip);
    }
}

TEST_F(TimelineCommandsTest, TrimToPlayheadOnATransitionResizesIt)
{
    const auto [first, second] = clipsWithTransition(1000);
    controller().setTransitionOfClipViewFocus(viewOf(first));
    // The transition covers the last 1000 ms of the first clip. With that clip at 0 to 4000 it
    // begins at 3000, and a playhead at 3800 trims it to 800.
    const qint64 start = first->position() + first->duration() - 1000;
    playheadAt(start + 800);
    ASSERT_TRUE(controller().isPermitTrimToHead());
    controller().trimToPlayhead();
    settle();
    EXPECT_EQ(first->transitionDuration(), 800);
}

TEST_F(TimelineCommandsTest, CuttingTheLastClipsPutsThePlayheadAtTheNewEnd)
{
    const auto first = videoClip(3000);
    const auto last = videoClip(3000);
    ASSERT_TRUE(track(TrackType::Video)->addClip(first, 0));
    ASSERT_TRUE(track(TrackType::Video)->addClip(last, 3000));
    rebuild();
    click(last);
    // The playhead lies inside the clip to be cut, which spans 3000 to 6000. After the cut the
    // project is 3000 long, so 5000 is past its end and the playhead has to move.
    playheadAt(5000);
    const SavedProject before(timeline());
    ASSERT_TRUE(controller().isPermitCut());
    QTest::keyClick(&trackArea(), Qt::Key_X, Qt::ControlModifier);
    settle();
    EXPECT_EQ(timeline().timelineLength(), 3000);
    EXPECT_EQ(previewMs(), 3000);
    // Checked beside the preview because the vernier time is held separately and could be left
    // behind at 5000.
    EXPECT_EQ(controller().playerSync().curVernierTime(), 3000);
    EXPECT_EQ(undoManager().groupingLevel(), 0);

    undoManager().undo();
    settle();
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
    EXPECT_EQ(previewMs(), 5000);
}

TEST_F(TimelineCommandsTest, PasteLandsAtThePlayheadAndUndoesAsOneStep)
{
    const auto clip = place(ClipType::Music, 2000, 0);
    place(ClipType::Music, 2000, 8000);
    rebuild();
    click(clip);
    QTest::keyClick(&trackArea(), Qt::Key_C, Qt::ControlModifier);
    // The playhead moves after the copy, so the paste position cannot come from the copied clip's
    // own start. The gap from 2000 to 8000 holds the 2000 ms clip without shifting its neighbours.
    playheadAt(4000);
    const SavedProject before(timeline());
    ASSERT_TRUE(controller().isPermitPaste());
    QTest::keyClick(&trackArea(), Qt::Key_V, Qt::ControlModifier);
    settle();
    EXPECT_EQ(spans(TrackType::Music), "0-2000 4000-6000 8000-10000");
    EXPECT_EQ(previewMs(), 4000);
    EXPECT_TRUE(g_noteFlushTimelineInterface);
    // The pasted clip is the middle one of three in time, hence index 1; the copied clip at index
    // 0 has lost its selection.
    EXPECT_EQ(selected(track(TrackType::Music)->getAllClips()), std::vector<int>({1})) << "the pasted clip is selected";

    undoManager().undo();
    settle();
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
    EXPECT_EQ(previewMs(), 4000);
}

TEST_F(TimelineCommandsTest, SplitDetachAndMuteAreOneUndoStepEach)
{
    // One round of the loop below: `edit` runs the command, and `changed` looks in the model for
    // its effect, so a command that returns true without doing anything fails.
    struct Case {
        const char* name;
        std::function<bool(TimelineViewController&)> edit;
        std::function<bool()> changed;
    };
    const auto clip = videoClip(4000);
    ASSERT_TRUE(track(TrackType::Video)->addClip(clip, 0));
    const Case cases[] = {
        {"split", [](TimelineViewController& c) { return c.splitClips(); },
         [] { return track(TrackType::Video)->getAllClips().size() == 2; }},
        {"detach audio", [](TimelineViewController& c) { return c.detachAudio(); },
         [] { return track(TrackType::Audio)->getAllClips().size() == 1; }},
        {"mute", [](TimelineViewController& c) { return c.muteClip(MuteAction::Mute); },
         [&clip] { return clip->getAudioVolume() == 0; }},
    };
    for (const Case& c : cases) {
        // Each round starts from the project the last undo restored, and all use the same `clip`
        // object, so the undo must leave that object on the track.
        rebuild();
        click(clip);
        // Set after the click, which takes the preview to the clip's start, where a split would be
        // refused. The undo must bring it back to 1000.
        playheadAt(1000);
        const SavedProject before(timeline());
        EXPECT_TRUE(c.edit(controller())) << c.name << " answers that it changed the project";
        settle();
        EXPECT_TRUE(c.changed()) << c.name;
        EXPECT_EQ(undoManager().groupingLevel(), 0) << c.name;
        undoManager().undo();
        settle();
        EXPECT_TRUE(sameProject(before, SavedProject(timeline()))) << c.name;
        EXPECT_EQ(previewMs(), 1000) << c.name;
    }
}

TEST_F(TimelineCommandsTest, CommandsWithoutASelectedClipChangeNothing)
{
    place(ClipType::Music, 2000, 0);
    place(ClipType::PIPImage, 2000, 0);
    rebuild();
    controller().resetAllFocusClipViews();
    playheadAt(1000);
    // Empties the history, so that canUndo() turning true later could come from the commands under
    // test alone.
    undoManager().removeAllActions();
    const SavedProject before(timeline());
    EXPECT_FALSE(controller().muteClip(MuteAction::Mute));
    EXPECT_FALSE(controller().deleteMotion());
    settle();
    EXPECT_FALSE(undoManager().canUndo());
    // Trimming is tried after the check of the undo history, which therefore speaks for mute and
    // delete motion; for the trim, the project and the playhead are compared.
    EXPECT_FALSE(controller().trimToPlayhead());
    settle();
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
    EXPECT_EQ(previewMs(), 0) << "trim still seeks, to the start of no selection";
}

TEST_F(TimelineCommandsTest, DeleteMotionBeforeTheLibraryHasStartedChangesNothing)
{
    // A project without the library another test of this program may have started.
    timeline().releaseObjects();
    timeline().initService();
    ASSERT_TRUE(timeline().allResourcesByType(ResourceType::Motion).isEmpty());
    // An overlay clip is used because deleting its motion means giving it the still one, and the
    // project has no motions to take that from.
    const auto pip = place(ClipType::PIPImage, 2000, 0);
    rebuild();
    click(pip);
    undoManager().removeAllActions();
    const SavedProject before(timeline());
    EXPECT_FALSE(controller().deleteMotion());
    settle();
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
    EXPECT_FALSE(undoManager().canUndo());
}

TEST_F(TimelineCommandsTest, DeleteMotionTakesAPicturesMotionAndGivesAnOverlayTheStillOne)
{
    LibraryFixture::startResourceLibrary();
    std::shared_ptr<CommonResource> bounce;
    for (const std::shared_ptr<CommonResource>& motion : timeline().allResourcesByType(ResourceType::Motion)) {
        // Any motion but the still one will do; the last found is kept. With the still one, the
        // clips would count as having no motion and the rows would be grey.
        if (!motion->isNoMotion())
            bounce = motion;
    }
    ASSERT_TRUE(bounce);
    // The casts are unchecked, so they hold just as long as place() makes a clip of the class that
    // goes with the type asked for.
    const auto photo = std::static_pointer_cast<VideoClip>(place(ClipType::Image, 4000, 0));
    const auto pip = std::static_pointer_cast<PIPClip>(place(ClipType::PIPImage, 4000, 0));
    photo->setMotion(bounce);
    pip->setMotionResource(bounce);
    rebuild();
    struct Case {
        std::shared_ptr<CommonClip> clip;
        TimelineMenus::Kind menu;
        std::function<bool()> hasMotion;
    };
    // The two clip kinds lose their motion differently. A photo ends with a null motion, while an
    // overlay still has a motion resource, the still one, so its test asks what kind it is.
    const Case cases[] = {
        {photo, TimelineMenus::PhotoMenu, [&photo] { return photo->motion() != nullptr; }},
        {pip, TimelineMenus::PIPMenu, [&pip] { return !pip->getMotionResource()->isNoMotion(); }},
    };
    for (const Case& c : cases) {
        click(c.clip);
        playheadAt(1000);
        ASSERT_EQ(controller().menuForClipView(viewOf(c.clip)), menu(c.menu));
        EXPECT_TRUE(row(c.menu, "Delete Motion")->isEnable());
        // With the history emptied here, canUndo() being false after a single undo shows that the
        // command registered exactly one step.
        undoManager().removeAllActions();
        const SavedProject before(timeline());
        row(c.menu, "Delete Motion")->sendTargetAction();
        settle();
        EXPECT_FALSE(c.hasMotion());
        // Greying is worked out when the menu is asked for, so it is asked for again before the
        // row is read.
        controller().menuForClipView(viewOf(c.clip));
        EXPECT_FALSE(row(c.menu, "Delete Motion")->isEnable()) << "the still motion counts as none";
        undoManager().undo();
        settle();
        EXPECT_TRUE(c.hasMotion());
        EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
        EXPECT_FALSE(undoManager().canUndo()) << "one step";
    }
}

}  // namespace
