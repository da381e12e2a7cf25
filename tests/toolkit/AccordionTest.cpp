// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolkitTestSupport.h"
#include "model/core/GlobalData.h"
#include "toolkit/KZTabView.h"
#include "toolkit/KZTabViewButton.h"
#include "toolkit/KZTabViewDataSource.h"
#include "toolkit/KZTabViewDelegate.h"
#include "toolkit/PIPTriangleButtonCell.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>

namespace {

// Pages "Speed", "Crop" and "Motion", or none for the indexes in `missing`.
class Pages : public KZTabViewDataSource {
public:
    // Each index in `missing` gets a null page, but its title and its place in the count stay.
    // With {1} the view is told of three pages and gets null for index 1, so "Motion" is still
    // index 2.
    explicit Pages(QList<int> missing = {}) : _missing(std::move(missing))
    {
        for (int index = 0; index < 3; ++index)
            pages.append(_missing.contains(index) ? nullptr : new QWidget);
    }
    // Pages given to a tab view become its children and die with it. QPointer turns those entries
    // null, and deleting null is harmless, so what is freed here are the pages that outlived the
    // view or never had a parent. A raw pointer list would delete the parented ones twice.
    ~Pages() override { qDeleteAll(pages); }

    int numberOfViewsInTabView(KZTabView*) override { return int(pages.size()); }
    QString tabViewTitleAtIndex(KZTabView*, int index) override { return titles.value(index); }
    QWidget* tabViewViewAtIndex(KZTabView*, int index) override { return pages.value(index); }
    // Tests flip `animatable` between selections on the same view, which works as long as the
    // answer is given afresh on each call.
    bool animatableForTabView(KZTabView*) override { return animatable; }

    QStringList titles = {QStringLiteral("Speed"), QStringLiteral("Crop"), QStringLiteral("Motion")};
    QList<QPointer<QWidget>> pages;
    bool animatable = true;

private:
    QList<int> _missing;
};

class Recorder : public KZTabViewDelegate {
public:
    void tabViewDidChangeOldIndex(KZTabView*, int oldIndex, int newIndex) override
    {
        // Pairs are kept in the order they arrive, old index first, so a test can check the
        // sequence as well as the number of changes.
        changes.append({oldIndex, newIndex});
    }
    void tabViewDidChangeViewFrameHeightBigger(KZTabView*, qreal height) override { heights.append(height); }

    QList<std::pair<int, int>> changes;
    QList<qreal> heights;
};

class Accordion : public ::testing::Test {
protected:
    // Skins are loaded before any tab view exists. The build comes last because a failed ASSERT
    // inside it returns from build() alone, and nothing after it here could then rely on the view.
    void SetUp() override
    {
        toolkittest::loadBundleSkins();
        build();
    }
    void build()
    {
        tabView = std::make_unique<KZTabView>();
        tabView->resize(200, 300);
        // The data source has to be in place before initViews(), which without one logs a message
        // and makes no buttons.
        tabView->setDataSource(&pages);
        tabView->setDelegate(&recorder);
        tabView->initViews();
        tabView->show();  // resized while shown, as a user sees it
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tabView.get()));
    }
    // Destroys the view while the data source and delegate it points to are still alive. It is
    // also harmless after a test that has already reset the view.
    void TearDown() override { tabView.reset(); }

    QList<int> buttonTops() const
    {
        QList<int> tops;
        for (const KZTabViewButton* button : tabView->titleButtons())
            tops.append(button->y());
        return tops;
    }
    // Reads through the page pointer unchecked, so it suits the fixture's own pages, none of which
    // is missing.
    QRect page(int index) const { return pages.pages.at(index)->geometry(); }

    Pages pages;
    Recorder recorder;
    std::unique_ptr<KZTabView> tabView;
};

TEST_F(Accordion, BuildsWithTheFirstPageOpen)
{
    ASSERT_EQ(tabView->titleButtons().size(), 3);
    EXPECT_EQ(tabView->indexOfSelectedView(), 0);
    // Three 30-point titles leave 300 - 90 = 210 for the open page. The second title therefore
    // starts at 30 + 210 = 240 and the third at 270. Everything begins at x = 1, which leaves 199
    // of the 200 points of width.
    EXPECT_EQ(buttonTops(), (QList<int>{0, 240, 270}));
    EXPECT_EQ(tabView->titleButtons().first()->geometry(), QRect(1, 0, 199, 30));
    EXPECT_EQ(page(0), QRect(1, 30, 199, 210));
    EXPECT_EQ(page(1).height(), 0);
    EXPECT_TRUE(tabView->titleButtons().at(0)->bExpanded());
    EXPECT_FALSE(tabView->titleButtons().at(1)->bExpanded());
    EXPECT_EQ(tabView->titleButtons().at(2)->title(), QStringLiteral("Motion"));
    EXPECT_EQ(pages.pages.at(1)->parentWidget(), tabView.get());
}

TEST_F(Accordion, OpeningTheLastPageSlidesTheButtonsUp)
{
    tabView->selectTabViewAtIndex(2, false);
    EXPECT_EQ(tabView->indexOfSelectedView(), 2);
    EXPECT_EQ(buttonTops(), (QList<int>{0, 30, 60}));
    EXPECT_EQ(page(2), QRect(1, 90, 199, 210));
    EXPECT_EQ(page(0).height(), 0);
    EXPECT_FALSE(tabView->titleButtons().at(0)->bExpanded());
    EXPECT_TRUE(tabView->titleButtons().at(2)->bExpanded());
    // A single entry also shows that opening page 0 during the build was not reported as a change.
    EXPECT_EQ(recorder.changes, (QList<std::pair<int, int>>{{0, 2}}));

    tabView->selectTabViewAtIndex(1, false);
    // Titles up to and including the open one stack at the top, and the later ones sit below its
    // page: 60 + 210 = 270.
    EXPECT_EQ(buttonTops(), (QList<int>{0, 30, 270}));
    EXPECT_EQ(page(1), QRect(1, 60, 199, 210));
    EXPECT_EQ(recorder.changes.last(), std::make_pair(2, 1));
}

TEST_F(Accordion, TheOpenPageOrAnIndexOutOfRangeChangesNothing)
{
    // Three requests that must be ignored: the page already open, one past the last index, and a
    // negative index. The last one also goes through the default, animated path.
    tabView->selectTabViewAtIndex(0, false);
    tabView->selectTabViewAtIndex(3, false);
    tabView->selectTabViewAtIndex(-1);
    EXPECT_EQ(tabView->indexOfSelectedView(), 0);
    EXPECT_TRUE(recorder.changes.isEmpty());
    EXPECT_EQ(buttonTops(), (QList<int>{0, 240, 270}));
}

TEST_F(Accordion, ResizingGrowsOnlyTheOpenPage)
{
    tabView->selectTabViewAtIndex(1, false);
    tabView->resize(240, 400);
    // The page takes all the extra height: 400 - 90 = 310, so the last title moves to 60 + 310 =
    // 370. Widths follow too, 240 - 1 = 239.
    EXPECT_EQ(buttonTops(), (QList<int>{0, 30, 370}));
    EXPECT_EQ(page(1), QRect(1, 60, 239, 310));
    EXPECT_EQ(page(0).height(), 0);
    EXPECT_EQ(tabView->titleButtons().at(2)->width(), 239);
}

TEST_F(Accordion, AViewShorterThanItsButtonsGivesTheOpenPageNoHeight)
{
    // 50 - 90 would be -40, so the page height stops at zero. The titles keep their 30-point
    // spacing even though the last one, at 60, lies below the view's bottom edge.
    tabView->resize(200, 50);
    EXPECT_EQ(page(0).height(), 0);
    tabView->selectTabViewAtIndex(2, false);
    EXPECT_EQ(page(2).height(), 0);
    EXPECT_EQ(buttonTops(), (QList<int>{0, 30, 60}));
}

TEST_F(Accordion, AnimatedOpeningEndsWhereTheUnanimatedOneDoes)
{
    tabView->selectTabViewAtIndex(2);
    // These checks run before the event loop gets a turn, so they see the state right after the
    // call: the selection is reported and the new page visible, but no title has moved. The old
    // page is found hidden once the animation is over.
    EXPECT_TRUE(tabView->isAnimating());
    EXPECT_EQ(recorder.changes.size(), 1);               // told at once
    EXPECT_EQ(buttonTops(), (QList<int>{0, 240, 270}));  // they slide from where they were
    EXPECT_TRUE(pages.pages.at(2)->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!tabView->isAnimating(), 1000);
    EXPECT_EQ(buttonTops(), (QList<int>{0, 30, 60}));
    EXPECT_EQ(page(2), QRect(1, 90, 199, 210));
    EXPECT_FALSE(pages.pages.at(0)->isVisible());
}

TEST_F(Accordion, WithoutAnimationFramesChangeAtOnce)
{
    // Animation needs the consent of both the argument and the data source. Here the argument
    // refuses; further down the data source does, while the argument keeps its default.
    tabView->selectTabViewAtIndex(2, false);  // the data source would animate
    EXPECT_FALSE(tabView->isAnimating());
    EXPECT_EQ(buttonTops(), (QList<int>{0, 30, 60}));
    pages.animatable = false;
    tabView->selectTabViewAtIndex(0);
    EXPECT_FALSE(tabView->isAnimating());
    EXPECT_EQ(buttonTops(), (QList<int>{0, 240, 270}));
}

TEST_F(Accordion, ClickingOrPressingSpaceOnATitleOpensItsPage)
{
    // With animation off the geometry is final as soon as the click returns, so it can be checked
    // without waiting.
    pages.animatable = false;
    KZTabViewButton* crop = tabView->titleButtons().at(1);
    QTest::mouseClick(crop, Qt::LeftButton);
    EXPECT_EQ(tabView->indexOfSelectedView(), 1);
    EXPECT_EQ(page(1), QRect(1, 60, 199, 210));
    EXPECT_TRUE(pages.pages.at(1)->isVisible());
    KZTabViewButton* motion = tabView->titleButtons().at(2);
    EXPECT_NE(motion->focusPolicy() & Qt::TabFocus, 0);
    motion->setFocus();
    QTest::keyClick(motion, Qt::Key_Space);
    EXPECT_EQ(tabView->indexOfSelectedView(), 2);
}

TEST_F(Accordion, AnIndexWithoutAPageLeavesAGapAndEachButtonOpensItsOwnIndex)
{
    // Declared before the view so that it is destroyed after it, as the view keeps a pointer to
    // it.
    Pages gappy({1});
    KZTabView view;
    view.resize(200, 300);
    view.setDataSource(&gappy);
    view.setDelegate(&recorder);
    view.initViews();
    ASSERT_EQ(view.titleButtons().size(), 2);
    EXPECT_EQ(view.titleButtons().at(1)->title(), QStringLiteral("Motion"));
    // Index 1 has no page, so the request is ignored, although a button does exist at position 1
    // of the list.
    view.selectTabViewAtIndex(1, false);
    EXPECT_EQ(view.indexOfSelectedView(), 0);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    gappy.animatable = false;
    QTest::mouseClick(view.titleButtons().at(1), Qt::LeftButton);
    // The button at list position 1 stands for page index 2; positions and indexes part ways after
    // a gap. Two titles take 60 points, which leaves 240 for the page.
    EXPECT_EQ(view.indexOfSelectedView(), 2);
    EXPECT_EQ(recorder.changes, (QList<std::pair<int, int>>{{0, 2}}));
    EXPECT_EQ(gappy.pages.at(2)->height(), 300 - 60);
}

TEST_F(Accordion, APageResizeIsReportedOnceEvenAfterARebuild)
{
    tabView->reInitData();
    EXPECT_EQ(tabView->indexOfSelectedView(), 0);
    EXPECT_EQ(tabView->titleButtons().size(), 3);
    // Drops whatever the build and rebuild reported, so that the list holds the coming resize
    // alone. Its page height is 320 - 90 = 230, and a page watched twice after the rebuild would
    // show up as a second entry.
    recorder.heights.clear();
    tabView->resize(200, 320);
    EXPECT_EQ(recorder.heights, QList<qreal>{230});

    // Once the tab view is gone, a page it let go of is no longer watched.
    QPointer<QWidget> page = pages.pages.at(0);
    // Without a parent the page survives the view's destruction and can still be resized below.
    // The data source's destructor frees it later.
    page->setParent(nullptr);
    tabView.reset();
    recorder.heights.clear();
    page->resize(100, 100);
    EXPECT_TRUE(recorder.heights.isEmpty());
}

TEST_F(Accordion, ReloadDataReadsTheTitlesAgain)
{
    pages.titles[1] = QStringLiteral("Crop and Zoom");
    // Buttons hold the title they were given, so a change in the data source stays unseen until
    // reloadData().
    EXPECT_EQ(tabView->titleButtons().at(1)->title(), QStringLiteral("Crop"));
    tabView->reloadData();
    EXPECT_EQ(tabView->titleButtons().at(1)->title(), QStringLiteral("Crop and Zoom"));
}

TEST_F(Accordion, WithoutADataSourceItOnlyLogs)
{
    KZTabView view;
    toolkittest::LogCapture log;
    view.initViews();
    view.selectTabViewAtIndex(1);
    // One message comes from initViews() and one from the selection; the capture starts before
    // both.
    EXPECT_EQ(log.count(QStringLiteral("Please set DataSource for KZTabView!")), 2);
    EXPECT_TRUE(view.titleButtons().isEmpty());
}

TEST_F(Accordion, DrawsAGreyBackgroundWithABlackLineDownTheLeft)
{
    KZTabView view;
    view.resize(100, 100);
    const QImage picture = toolkittest::renderAlone(view);
    EXPECT_EQ(picture.pixel(0, 50), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(50, 50), qRgb(121, 121, 121));
    view.setImgBackground(toolkittest::codedPicture(2, 2));
    // The far corner shows the 2 by 2 picture's own last pixel, (1, 1), so the picture covers the
    // view right to its edge.
    EXPECT_EQ(toolkittest::renderAlone(view).pixel(99, 99), toolkittest::coded(1, 1));
}

// The triangle is drawn at (13, 10) on the bar, pointing down while open and right while
// closed; the title starts 32 points in, in the setting's grey or in white.
TEST_F(Accordion, TitleBarsShowTheirStateAndTheSettingsColour)
{
    const auto drawn = [this](int index) {
        KZTabViewButton* button = tabView->titleButtons().at(index);
        return toolkittest::renderAlone(*button);
    };
    const QImage open = drawn(0), closed = drawn(1);
    // Open: the triangle's top row is wide; closed: its left column is tall.
    EXPECT_GT(qAlpha(open.pixel(13 + 8, 10 + 3)), 0);
    EXPECT_NE(open.pixel(13 + 8, 10 + 3), closed.pixel(13 + 8, 10 + 3));
    EXPECT_NE(open.pixel(13 + 3, 10 + 8), closed.pixel(13 + 3, 10 + 8));

    // Smoothed letter edges come in many shades, so the brightest pixel in the title area stands
    // for the text colour: near 255 for white, about 128 for a setting of 0.5.
    const auto brightestTitlePixel = [](const QImage& image) {
        int high = 0;
        for (int x = 32; x < 80; ++x)
            for (int y = 5; y < 25; ++y)
                high = std::max(high, qGray(image.pixel(x, y)));
        return high;
    };
    EXPECT_GE(brightestTitlePixel(open), 240);
    g_dicAppSetting.insert(QStringLiteral("EditViewTextColor"), 0.5);
    tabView->titleButtons().at(0)->update();
    EXPECT_LE(brightestTitlePixel(drawn(0)), 140);
    // The settings are global, so the entry is removed for the tests that follow. The check above
    // is an EXPECT, which lets this line run even when it fails.
    g_dicAppSetting.remove(QStringLiteral("EditViewTextColor"));
}

TEST(PIPTriangleButtonCell, DrawsTheTriangleAtThreeTwoWithoutABar)
{
    // This test has no fixture, so it loads the skins itself.
    toolkittest::loadBundleSkins();
    PIPTriangleButtonCell button;
    button.setTitle(QStringLiteral("Shadow"));
    button.resize(120, 16);
    const QImage closed = toolkittest::renderAlone(button);
    EXPECT_EQ(qAlpha(closed.pixel(100, 1)), 0);  // no bar
    EXPECT_GT(qAlpha(closed.pixel(3 + 3, 2 + 5)), 0);
    button.setBExpanded(true);
    const QImage open = toolkittest::renderAlone(button);
    EXPECT_GT(qAlpha(open.pixel(3 + 5, 2 + 4)), 0);
    // Pointing down, the triangle narrows towards its tip, which leaves its lower left, here (6,
    // 10), transparent.
    EXPECT_EQ(qAlpha(open.pixel(3 + 3, 2 + 8)), 0);
}

}  // namespace
