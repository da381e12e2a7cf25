// SPDX-License-Identifier: GPL-3.0-or-later
// The timeline and the library's media page in the main window: the timeline rebuilds on
// project changes while the window is free, its permissions drive Delete and Split, the media
// page shows the media list once the library has started, files dropped on the timeline land
// there and in the media list, a press on empty track space takes the preview and the media
// selection back, and files dragged onto the media page are taken only while the main window
// is alone.

#include "MainWindowFixture.h"
#include "MediaFixtures.h"

#include "engine/EngineFactories.h"
#include "library/CategoryResourceViewDateSource.h"
#include "library/MediaResourceViewDateSource.h"
#include "library/VEResourceBrowserView.h"
#include "library/VEResourceItem.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "player/PlayerViewController.h"
#include "support/FileDrop.h"
#include "support/TestEnvironment.h"
#include "timeline/ClipView.h"
#include "timeline/TimelinePlayerSync.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewController.h"
#include "timeline/TrackView.h"
#include "toolkit/ImageButton.h"
#include "toolkit/ResourceBackgroundView.h"
#include "toolkit/TQTimeView.h"

#include <QDialog>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>

namespace {

// Exercises the window through two fixtures: this one starts without a running library, so a test
// can start it itself, while LibraryHostingTest builds on LibraryWindowFixture and imports real
// media. Clips placed straight in the model reach the views through postProjectChanged(true),
// after which the views can be checked at once. Seeks, imports and preview switches finish later
// and are awaited with waitUntil(). Times are in milliseconds, and spans() gives a track's clips
// as "from-to" pairs in order.
class TimelineHostingTest : public MainWindowFixture {
protected:
    static TimelineViewController& timelineArea() { return *controller().timelineViewController(); }
    // allClipViews() may hold no list at all, which counts as 0 here.
    static qsizetype clipViewCount() { return timelineArea().allClipViews().value_or(QList<ClipView*>()).size(); }
};

TEST_F(TimelineHostingTest, TheTimelineRebuildsOnProjectChangesWhileTheWindowIsFree)
{
    EXPECT_TRUE(window().timelineView()->isAncestorOf(&timelineArea()));
    EXPECT_TRUE(timelineArea().isVisible());
    EXPECT_EQ(clipViewCount(), 0);

    place(ClipType::Video, 3000);
    // The arguments are length, then start: this image fills 3000 to 5000, right behind the video.
    place(ClipType::Image, 2000, 3000);
    postProjectChanged(true);
    // Kept as the base for the later checks, which compare with it instead of assuming an exact
    // number of views.
    const qsizetype shown = clipViewCount();
    EXPECT_GE(shown, 2);

    controller().enableMainWindowAction(false);  // another window works modally
    place(ClipType::Image, 2000, 5000);
    // The model has the third clip by now; only the views must stay as they were.
    postProjectChanged(true);
    EXPECT_EQ(clipViewCount(), shown);

    controller().enableMainWindowAction(true);
    // Posted again once the window is free, so the test does not depend on the change skipped
    // before being caught up by itself.
    postProjectChanged(true);
    EXPECT_EQ(clipViewCount(), shown + 1);

    controller().mainWndDidClosed();
    EXPECT_EQ(clipViewCount(), 0);
}

TEST_F(TimelineHostingTest, TheMediaPageShowsTheMediaListOnceTheLibraryHasStarted)
{
    // The window is up before the library has started (a project on the command line): the
    // media page has nothing to show yet.
    MediaResourceViewDateSource& page = *controller().library().mediaResourceDataSource();
    EXPECT_EQ(window().resourceBox()->currentWidget(), page.mediaResourceView());
    EXPECT_TRUE(page.browserView()->items().empty());
    const QString movie = enginetest::mediaFile(enginetest::Media::Movie);
    // The list must be on disk before the library starts below, since starting is what loads it.
    // The path is escaped because an ampersand or a quote in it would break the XML attribute.
    ASSERT_TRUE(
        testsupport::writeFile(ApplicationSupportFolder() + QStringLiteral("/AVFileResource.xml"),
                               QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<media-list version=\"1\">\n"
                                              "    <media path=\"%1\" name=\"Harbour\"/>\n</media-list>\n")
                                   .arg(movie.toHtmlEscaped())
                                   .toUtf8()));
    // Comes before initNLEResourceLib(), which needs a factory to make the library.
    CommonTimeline::setResourceLibFactory(CreateNLEResourceLibInstance);
    timeline().initNLEResourceLib();

    // The list arrives after initNLEResourceLib() has returned, so the page is polled until its
    // one item is there.
    ASSERT_TRUE(testsupport::waitUntil([&] { return page.browserView()->items().size() == 1; }));
    EXPECT_EQ(page.browserView()->items().front()->name(), QStringLiteral("Harbour"));
    EXPECT_FALSE(page.startUpButton()->isVisible());
}

TEST_F(TimelineHostingTest, DeleteAndSplitFollowTheTimelinesPermissions)
{
    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "a clip selected" : "nothing selected");
        // Each round starts from an empty timeline, so the clip of the first round cannot affect
        // the second.
        timeline().clearTimeline(g_projectType);
        // The focus is set before the change is posted, so the buttons are updated with the
        // selection already in place.
        place(ClipType::Video, 3000)->setFocus(selected);
        postProjectChanged(true);
        // Compares with the timeline's own answer instead of a fixed value: what is tested is that
        // the buttons follow it, not the rules behind it.
        EXPECT_EQ(window().deleteButton()->isEnabled(), timelineArea().isPermitDelete());
        EXPECT_EQ(window().trimButton()->isEnabled(), timelineArea().isPermitSplit());
    }
}

TEST_F(TimelineHostingTest, TheSplitButtonSplitsTheSelectedClipAtThePlayhead)
{
    place(ClipType::Video, 3000);
    postProjectChanged(true);
    // value(0) gives null for an empty list, which the assertion reports before the click would
    // use it.
    ClipView* clip = timelineArea().allClipViews().value_or(QList<ClipView*>()).value(0);
    ASSERT_NE(clip, nullptr);
    // Clicks 4 pixels inside the clip's right end at half its height to select it.
    QTest::mouseClick(clip, Qt::LeftButton, Qt::NoModifier, QPoint(clip->width() - 4, clip->height() / 2));
    // Seeks after the click, so the playhead ends at 1000 whatever the click did to it.
    timelineArea().playerSync().seekPlayerToPosition(1000, false);
    ASSERT_TRUE(testsupport::waitUntil([] { return timelineArea().isPermitSplit(); })) << clip->focus();
    // The button is awaited apart from the permission, as it may be updated a little later.
    EXPECT_TRUE(testsupport::waitUntil([] { return window().trimButton()->isEnabled(); }, 2000));
    QTest::mouseClick(window().trimButton(), Qt::LeftButton);
    // The cut at 1000 leaves both parts touching, with the 3000 ms total unchanged.
    EXPECT_EQ(spans(TrackType::Video), "0-1000 1000-3000");
}

TEST_F(TimelineHostingTest, ThePreviewAndTheTimeDisplayReadTheSecondOfTheSameFrame)
{
    place(ClipType::Video, 5000);
    postProjectChanged(true);
    // Found by its object name; a renamed label gives null and stops the test here.
    const auto* elapsed = window().findChild<QLabel*>(QStringLiteral("lblForLostTime"));
    ASSERT_NE(elapsed, nullptr);
    // 2600, 2960 and 4520 lie in the later half of a second, where a display that rounds and one
    // that cuts off would differ by one. 3000 is the exact boundary.
    for (const qint64 time : {2600, 2960, 3000, 4520}) {
        timelineArea().playerSync().seekPlayerToPosition(time, false);
        // The next check needs the time display to have reached this very time, or it would
        // compare with the text of the previous seek.
        ASSERT_TRUE(testsupport::waitUntil([&] { return window().playerRevealTime()->time() == time; })) << time;
        const QString shown = window().playerRevealTime()->timeText().left(8);  // "HH:MM:SS" of "HH:MM:SS:FF"
        EXPECT_TRUE(testsupport::waitUntil([&] { return elapsed->text() == shown; }, 2000))
            << time << ": " << elapsed->text().toStdString() << " beside " << shown.toStdString();
    }
}

// The helpers go through controller() on each call and keep nothing, so they may be used at any
// point of a test.
class LibraryHostingTest : public LibraryWindowFixture {
protected:
    static MediaResourceViewDateSource& mediaPage() { return *controller().library().mediaResourceDataSource(); }
    static VEResourceBrowserView& grid() { return *mediaPage().browserView(); }
    static PlayerViewController& preview() { return *controller().playerViewController(); }

    static TimelineView& trackArea() { return *controller().timelineViewController()->timelineView(); }

    // True means the drop was accepted, not that the import is done; callers wait for the items or
    // their selection.
    static bool dropOnGrid(const QStringList& files) { return testsupport::dropFiles(&grid(), files); }
    // Takes the first video row that is not hidden. Without one it records a failure and returns
    // (0, 0), since ADD_FAILURE does not end the test.
    static QPoint middleOfMainTrack()
    {
        for (const TrackView* row : trackArea().arrTrackViews()) {
            if (row->trackType() == TrackType::Video && !row->isHidden())
                return row->geometry().center();
        }
        ADD_FAILURE() << "no main track";
        return {};
    }
    // A point of the track area right of every clip.
    static QPoint emptyTrackSpace() { return QPoint(trackArea().width() - 20, 20); }
};

TEST_F(LibraryHostingTest, TheMediaPageIsTheLibrarysFirstPage)
{
    EXPECT_EQ(window().resourceBox()->currentWidget(), mediaPage().mediaResourceView());
    EXPECT_TRUE(grid().isVisible());
}

TEST_F(LibraryHostingTest, FilesDraggedOntoTheMediaPageAreTakenOnlyWhileTheMainWindowIsAlone)
{
    const QString movie = enginetest::mediaFile(enginetest::Media::Movie);
    QDialog other;
    other.show();
    // The second window must really be on screen before the drop, or the refusal would not be put
    // to the test.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    EXPECT_FALSE(dropOnGrid({movie}));
    other.close();

    ASSERT_TRUE(dropOnGrid({movie}));
    // Exactly one item also shows that the refused drop added nothing. Reading the file may be
    // slow, hence the limit of 60 seconds.
    ASSERT_TRUE(testsupport::waitUntil([] { return mediaPage().items().size() == 1; }, 60'000));
}

TEST_F(LibraryHostingTest, FilesDroppedOnTheTimelineLandThereAndInTheMediaList)
{
    ASSERT_TRUE(
        testsupport::dropFiles(&trackArea(), {enginetest::mediaFile(enginetest::Media::Movie)}, middleOfMainTrack()));
    // The drop returns while the import is still running. The spans are read only after it has
    // ended and the export button has been enabled.
    ASSERT_TRUE(testsupport::waitUntil([] { return !controller().timelineViewController()->importer().isImporting(); },
                                       60'000));
    ASSERT_TRUE(testsupport::waitUntil([] { return window().exportButton()->isEnabled(); }));

    EXPECT_EQ(spans(TrackType::Video), "0-2000");
    EXPECT_GE(controller().timelineViewController()->allClipViews().value_or(QList<ClipView*>()).size(), 1);
    // The two seconds of the movie in hours, minutes, seconds and frames.
    EXPECT_EQ(window().timelineLengthLabel()->text(), "Total Time:00:00:02:00");
    EXPECT_TRUE(window().isWindowModified());
    EXPECT_TRUE(testsupport::waitUntil([] { return mediaPage().items().size() == 1; }));
}

TEST_F(LibraryHostingTest, APressOnEmptyTrackSpaceTakesThePreviewAndTheMediaSelectionBack)
{
    ASSERT_TRUE(dropOnGrid({enginetest::mediaFile(enginetest::Media::Movie)}));
    // The import selects its new item by itself, so no click is needed to get a selection.
    ASSERT_TRUE(testsupport::waitUntil([] { return !grid().resourceSelectedIndexs().isEmpty(); }, 60'000));
    // Waits for the preview to settle on the media item, so that the later switch to the timeline
    // is known to come from the click.
    ASSERT_TRUE(testsupport::waitUntil(
        [] { return preview().currentPlayResourceType() == StreamKind::Resource && !preview().hasPendingResource(); }));
    place(ClipType::Video, 3000);
    postProjectChanged(true);

    QTest::mouseClick(&trackArea(), Qt::LeftButton, Qt::NoModifier, emptyTrackSpace());
    // The selection is gone when the click returns, while the preview's switch has to be awaited.
    EXPECT_TRUE(grid().resourceSelectedIndexs().isEmpty());
    EXPECT_TRUE(testsupport::waitUntil([] { return preview().currentPlayResourceType() == StreamKind::Timeline; }));
}

// An intro applied from its page with the playhead inside a photo that has a title over it:
// the photo is split round the intro and the title is split with it, its second part moving
// after the intro's own title, as the photo's second part moves after the intro's picture.
TEST_F(LibraryHostingTest, AnIntroAppliedInsideAPhotoUnderATitleMovesTheTitleOnInsteadOfReplacingIt)
{
    ASSERT_TRUE(probedMainTrackClip(enginetest::mediaFile(enginetest::Media::Picture), ClipType::Image));
    // The title starts at 500 and runs 5000 ms, so it outlasts the photo and covers the playhead
    // near 1000.
    timeline().addReourcesToTrack({resourceNamed(ResourceType::Title, QStringLiteral("Simple"))}, {TrackType::Title, 0},
                                  500);
    ASSERT_EQ(spans(TrackType::Title), "500-5500");
    postProjectChanged(true);
    TimelinePlayerSync& playhead = controller().timelineViewController()->playerSync();
    playhead.seekPlayerToPosition(1000, false);
    // The playhead stands on a whole pixel near 1 s: the intro goes in where it stands.
    ASSERT_TRUE(testsupport::waitUntil([&] { return std::abs(playhead.currentVernierTime() - 1000) < 300; }));
    // The expected spans are built from this value, not from the 1000 that was asked for.
    const qint64 at = playhead.currentVernierTime();

    QTest::mouseClick(window().resourceButton(MainWindow::Intro), Qt::LeftButton);
    VEResourceBrowserView& intros = *controller().library().categoryDataSource(MainWindow::Intro)->browserView();
    ASSERT_TRUE(testsupport::waitUntil([&] { return intros.isVisible() && !intros.items().empty(); }));
    // widgetRect() turns the item's frame into the widget coordinates the click needs. The item
    // has to be clicked first for its add button to show.
    QTest::mouseClick(&intros, Qt::LeftButton, {},
                      intros.widgetRect(intros.items()[0]->resourceItemFrame()).center().toPoint());
    ASSERT_TRUE(intros.addButton()->isVisible());
    QTest::mouseClick(intros.addButton(), Qt::LeftButton);

    const auto span = [](qint64 from, qint64 to) { return QStringLiteral("%1-%2").arg(from).arg(to); };
    // With the playhead at 1000 the photo, 0 to 2000, becomes 0-1000 and 6000-7000, and the intro
    // takes 1000-6000 between them.
    EXPECT_EQ(QString::fromStdString(spans(TrackType::Video)),
              QStringList({span(0, at), span(at, at + 5000), span(at + 5000, 7000)}).join(' '));
    // With the playhead at 1000 the title, 500 to 5500, becomes 500-1000 and 6000-10500. The
    // intro's own title takes 1000-6000, and no part of the old one is lost.
    EXPECT_EQ(QString::fromStdString(spans(TrackType::Title)),
              QStringList({span(500, at), span(at, at + 5000), span(at + 5000, 10500)}).join(' '));
    int titleViews = 0;
    // Counts the views as well as the model's clips: one for each title part and one for the
    // intro's title. A stale view left from before the split would raise the number.
    for (const ClipView* view : controller().timelineViewController()->allClipViews().value_or(QList<ClipView*>()))
        titleViews += view->clipType() == ClipType::Title ? 1 : 0;
    EXPECT_EQ(titleViews, 3);
}

TEST_F(LibraryHostingTest, OnlyTheShownCategoryLosesItsSelectionWhenTheTimelineTakesOver)
{
    ASSERT_TRUE(dropOnGrid({enginetest::mediaFile(enginetest::Media::Movie)}));
    ASSERT_TRUE(testsupport::waitUntil([] { return !grid().resourceSelectedIndexs().isEmpty(); }, 60'000));

    QTest::mouseClick(window().resourceButton(MainWindow::Title), Qt::LeftButton);
    // Called directly while the title page is shown, so the media page's selection must be out of
    // its reach.
    controller().library().removeResourceSelectedState();
    EXPECT_FALSE(grid().resourceSelectedIndexs().isEmpty()) << "the media page is not shown";

    QTest::mouseClick(window().resourceButton(MainWindow::Media), Qt::LeftButton);
    EXPECT_FALSE(grid().resourceSelectedIndexs().isEmpty()) << "showing the page keeps its selection";
    // The same call as before; the only difference is that the media page is now the one shown.
    controller().library().removeResourceSelectedState();
    EXPECT_TRUE(grid().resourceSelectedIndexs().isEmpty());
}

}  // namespace
