// SPDX-License-Identifier: GPL-3.0-or-later
// Where the main window opens: a remembered frame only where it fits a screen, else a frame
// that fits the available area of the screen it opens on; the frame remembered when the window
// hides; and a window whose minimum fits a 1366 x 768 laptop screen less the desktop's panels,
// resizable down to that minimum with everything still inside.

#include "MainWindowFixture.h"

#include "platform/UserDefaults.h"
#include "shell/MainMenu.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowPlacement.h"
#include "shell/MediaBrowserHost.h"
#include "toolkit/ImageButton.h"
#include "toolkit/ScreenFitFilter.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSplitter>
#include <QTest>

namespace {

using Placement = MainWindowPlacement::Placement;

// Checks where the main window opens, what it stores when it hides and how small it may become.
// The placement rule is tried first as a pure function on a table of made-up screens, so those
// cases need no real display. The later tests use live windows: one is saved or hidden, which
// writes its frame to the user defaults, and a second window then reads it back. That order
// matters, because the defaults are the sole link between the two windows.
const QMargins kTitleBar(0, 32, 0, 0);
const QSize kMinimum(1024, 640);
// A laptop screen under a top panel of 27 points, and a larger screen without panels.
const QRect kLaptop(0, 27, 1366, 741);
// Gives 1280 x 800 room to spare: (1600 - 1280) / 2 = 160 across and 32 + (1000 - 32 - 800) / 2 =
// 116 down.
const QRect kDesktop(0, 0, 1600, 1000);

}  // namespace

// On the laptop the opening frame keeps its width of 1280 and gives up height: x is (1366 - 1280)
// / 2 = 43, y is 27 + 32 = 59, and 741 - 32 = 709 points are left below the title bar.
TEST(MainWindowPlacement, ARememberedFrameOnlyWhereItFitsElseTheScreensOwn)
{
    // The title bar counts when a remembered frame is judged: one at y = 10 would put its bar at
    // -22, above the laptop's area, which starts at 27. The maximised state survives even where
    // the normal frame has to be replaced.
    const struct {
        const char* name;
        QRect saved;
        bool maximized;
        QList<QRect> areas;
        // The area of the screen the window opens on, used when the saved frame fits none of the
        // areas.
        QRect opening;
        Placement expected;
    } cases[] = {
        {"first start on a laptop: as large as fits, centred", {}, false, {kLaptop}, kLaptop, {{43, 59, 1280, 709}}},
        {"first start on a large screen: 1280 x 800, centred",
         {},
         false,
         {kDesktop},
         kDesktop,
         {{160, 116, 1280, 800}}},
        {"remembered where it fits", {200, 100, 1300, 860}, true, {kDesktop}, kDesktop, {{200, 100, 1300, 860}, true}},
        {"remembered on the large screen, now on the laptop",
         {200, 100, 1300, 860},
         false,
         {kLaptop},
         kLaptop,
         {{43, 59, 1280, 709}}},
        {"remembered on a second screen that is gone",
         {1700, 100, 1200, 700},
         false,
         {kDesktop},
         kDesktop,
         {{160, 116, 1280, 800}}},
        {"remembered on the second of two screens",
         {1700, 100, 1200, 700},
         false,
         {kDesktop, {1600, 0, 1920, 1080}},
         kDesktop,
         {{1700, 100, 1200, 700}}},
        {"remembered under the panel", {100, 10, 1100, 700}, false, {kLaptop}, kLaptop, {{43, 59, 1280, 709}}},
        {"remembered smaller than the minimum",
         {100, 100, 900, 600},
         false,
         {kDesktop},
         kDesktop,
         {{160, 116, 1280, 800}}},
        {"maximised, its normal frame no longer fitting",
         {0, 0, 1600, 968},
         true,
         {kLaptop},
         kLaptop,
         {{43, 59, 1280, 709}, true}},
        {"a screen smaller than the minimum: the minimum at its top left",
         {},
         false,
         {{0, 0, 800, 600}},
         {0, 0, 800, 600},
         {{0, 32, 1024, 640}}},
    };
    for (const auto& c : cases) {
        const Placement placement =
            MainWindowPlacement::placementFor(c.saved, c.maximized, c.areas, c.opening, kTitleBar, kMinimum);
        EXPECT_EQ(placement.geometry, c.expected.geometry) << c.name;
        EXPECT_EQ(placement.maximized, c.expected.maximized) << c.name;
    }
}

TEST(MainWindowPlacement, TheFrameAndStateAreRememberedAndRestored)
{
    QWidget window;
    window.setMinimumSize(200, 150);
    window.setGeometry(60, 90, 400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Saves while the window is still shown at the frame set above, under the two keys read back
    // below.
    MainWindowPlacement::save(window);
    const platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    EXPECT_EQ(MediaBrowserHost::rectFromString(defaults.objectForKey(MainWindowPlacement::kFrameKey).toString()),
              QRect(60, 90, 400, 300));
    EXPECT_FALSE(defaults.objectForKey(MainWindowPlacement::kMaximizedKey).toBool());

    QWidget next;
    // The same small minimum as the first window; a minimum above 400 x 300 would make the saved
    // frame too small to be taken back.
    next.setMinimumSize(200, 150);
    MainWindowPlacement::restore(next);
    EXPECT_EQ(next.geometry(), QRect(60, 90, 400, 300));
    EXPECT_FALSE(next.windowState() & Qt::WindowMaximized);
}

TEST_F(MainWindowFixture, TheMainWindowFitsALaptopScreenAndResizesDownToItsMinimum)
{
    // 1366 x 768 less a top and a bottom panel (27 and 48 points) and a title bar.
    const QSize laptop(1366, 768 - 27 - 48 - ScreenFitFilter::kAssumedTitleBarHeight);
    // Takes the larger of the set minimum and what the layout asks for, in width and height
    // separately, so that neither can hide a window too big for the laptop.
    const QSize smallest = window().minimumSize().expandedTo(window().minimumSizeHint());
    EXPECT_LE(smallest.width(), laptop.width());
    EXPECT_LE(smallest.height(), laptop.height());

    window().resize(MainWindow::kMinimumSize);
    // Lets posted layout events run before sizes and positions are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(window().size(), MainWindow::kMinimumSize);
    // Maps the widget's top left corner into window coordinates and wants its whole rectangle
    // within the window, so a partly cut off widget fails too.
    const auto inside = [](const QWidget* widget) {
        return widget->window()->rect().contains(QRect(widget->mapTo(widget->window(), QPoint()), widget->size()));
    };
    EXPECT_TRUE(inside(window().exportButton()));
    EXPECT_TRUE(inside(window().timelineView()));
    EXPECT_GE(window().timelineView()->height(), 200);
    EXPECT_GE(window().playerView()->height(), 260);
    for (const QScrollBar* bar : window().timelineView()->findChildren<QScrollBar*>()) {
        // A hidden scroll bar may keep a stale position, so it is left out.
        if (bar->isVisible()) {
            EXPECT_TRUE(inside(bar));
        }
    }
}

TEST_F(MainWindowFixture, TheMainWindowRemembersWhereItWasWhenItHides)
{
    window().setGeometry(30, 70, 1100, 700);
    // Nothing calls save() here: hiding the window has to store the frame by itself.
    window().hide();
    EXPECT_EQ(
        MediaBrowserHost::rectFromString(
            platform::UserDefaults::standardUserDefaults().objectForKey(MainWindowPlacement::kFrameKey).toString()),
        QRect(30, 70, 1100, 700));
}

TEST_F(MainWindowFixture, TheDividersAreWhereTheUserLeftThemInTheNextWindow)
{
    // Yields an empty list for a divider that is not found, so a renamed one fails the size checks
    // below instead of crashing the test.
    const auto dividers = [](const QWidget& main) {
        QList<QList<int>> sizes;
        for (const char* name : {"areasDivider", "libraryAndPreviewDivider"}) {
            const auto* divider = main.findChild<QSplitter*>(QString::fromLatin1(name));
            sizes << (divider ? divider->sizes() : QList<int>());
        }
        return sizes;
    };
    const QList<QList<int>> shipped = dividers(window());
    ASSERT_EQ(shipped.size(), 2);
    ASSERT_EQ(shipped[0].size(), 2);
    ASSERT_EQ(shipped[1].size(), 2);
    // The user drags both dividers 60 points from where they were.
    window().findChild<QSplitter*>("areasDivider")->setSizes({shipped[0][0] - 60, shipped[0][1] + 60});
    window().findChild<QSplitter*>("libraryAndPreviewDivider")->setSizes({shipped[1][0] + 60, shipped[1][1] - 60});
    // Reads the sizes back rather than trusting the requested ones, since a splitter may adjust
    // them to the minimum sizes of its children.
    const QList<QList<int>> moved = dividers(window());
    // Had the dividers not moved, the last comparison would pass without proving that anything was
    // remembered.
    ASSERT_NE(moved, shipped);
    const QRect frame = window().geometry();
    window().hide();

    MainWindow next;
    const MainMenu menu(next.menuBar());  // as the controller gives it, above the dividers
    next.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&next));
    // Divider sizes depend on the window's size, so they can be compared only if the frame came
    // back first.
    ASSERT_EQ(next.geometry(), frame);
    EXPECT_EQ(dividers(next), moved);
}
