// SPDX-License-Identifier: GPL-3.0-or-later
// The application's look: the palette made from the skin's colours, installed for the whole
// application (and nothing changed by an incomplete palette), and windows kept wholly on
// their screen when they open (with the frame a desktop gives them) and clear of the menu bar of
// a main window.

#include "model/skins/SkinPalette.h"
#include "support/DesktopOfSize.h"
#include "toolkit/ApplicationLook.h"
#include "toolkit/ScreenFitFilter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <initializer_list>

namespace {

// Puts the application's style and palette back after a test that installs the look, and
// takes the screen filter out.
class SavedLook {
public:
    SavedLook() : _style(QApplication::style()->name()), _palette(QApplication::palette()) {}
    ~SavedLook()
    {
        ScreenFitFilter::remove();
        QApplication::setStyle(QStyleFactory::create(_style));
        QApplication::setPalette(_palette);
    }

private:
    QString _style;
    QPalette _palette;
};

QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A frame, the least size it may take and where it should end.
struct FrameCase {
    const char* name;
    QRect frame;
    QSize minimum;
    QRect expected;
};

}  // namespace

TEST(ApplicationLook, ThePaletteIsMadeOfTheSkinsColours)
{
    const SkinPalette& skin = SkinPalette::current();
    ASSERT_TRUE(skin.isComplete());
    const QPalette palette = ApplicationLook::palette(skin);
    const struct {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
        SkinPalette::Role skinRole;
    } cases[] = {
        {QPalette::Active, QPalette::Window, SkinPalette::Canvas},
        {QPalette::Inactive, QPalette::Window, SkinPalette::Canvas},
        {QPalette::Active, QPalette::WindowText, SkinPalette::Text},
        {QPalette::Active, QPalette::Base, SkinPalette::Panel},
        {QPalette::Active, QPalette::Text, SkinPalette::Text},
        {QPalette::Active, QPalette::Button, SkinPalette::Control},
        {QPalette::Active, QPalette::Highlight, SkinPalette::Accent},
        {QPalette::Active, QPalette::PlaceholderText, SkinPalette::DimText},
        {QPalette::Disabled, QPalette::Text, SkinPalette::Disabled},
        {QPalette::Disabled, QPalette::Button, SkinPalette::DisabledFace},
    };
    for (const auto& c : cases)
        EXPECT_EQ(palette.color(c.group, c.role), skin.color(c.skinRole)) << c.role << " in group " << c.group;
}

TEST(ApplicationLook, InstallingSetsTheStyleAndPaletteForEveryWidget)
{
    const SavedLook saved;
    ASSERT_TRUE(ApplicationLook::install());
    EXPECT_EQ(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    QWidget plain;
    EXPECT_EQ(plain.palette().color(QPalette::Window), SkinPalette::current().color(SkinPalette::Canvas));
    EXPECT_EQ(plain.palette().color(QPalette::Base), SkinPalette::current().color(SkinPalette::Panel));
}

TEST(ApplicationLook, AnIncompletePaletteChangesNothing)
{
    const SavedLook saved;
    const QPalette before = QApplication::palette();
    EXPECT_FALSE(ApplicationLook::install(SkinPalette::fromFile(QStringLiteral("/nonexistent/palette.plist"))));
    EXPECT_EQ(QApplication::palette(), before);
}

TEST(ScreenFitFilter, AFrameIsMovedIntoTheAreaAndShrunkToNoLessThanItsMinimum)
{
    const QRect area(0, 27, 1366, 741);  // a laptop screen under a top panel
    const FrameCase cases[] = {
        {"inside", {100, 100, 600, 400}, {}, {100, 100, 600, 400}},
        {"under the panel", {100, 0, 600, 400}, {}, {100, 27, 600, 400}},
        {"past the bottom right", {1000, 600, 600, 400}, {}, {766, 368, 600, 400}},
        {"left of the screen", {-300, 200, 600, 400}, {}, {0, 200, 600, 400}},
        {"taller than the area", {100, 0, 1280, 832}, {1024, 640}, {86, 27, 1280, 741}},
        {"minimum taller than the area", {100, 100, 800, 900}, {800, 900}, {100, 27, 800, 900}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenFitFilter::fitted(c.frame, area, c.minimum), c.expected) << c.name;
}

TEST(ScreenFitFilter, AFrameThatReachesIntoAMenuBarIsMovedBelowItAndKeptInTheArea)
{
    const QRect area(0, 0, 1366, 768);
    const QRect bar(40, 31, 1280, 20);  // a main window's menu bar, its last line at 50
    const FrameCase cases[] = {
        {"below it", {300, 51, 600, 400}, {}, {300, 51, 600, 400}},
        {"beside it", {1330, 10, 30, 300}, {}, {1330, 10, 30, 300}},
        {"over it", {300, 12, 600, 400}, {}, {300, 51, 600, 400}},
        {"from the top of the screen to the bottom", {300, 0, 600, 768}, {400, 300}, {300, 51, 600, 717}},
        {"its minimum taller than the room below", {300, 0, 600, 768}, {600, 740}, {300, 28, 600, 740}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenFitFilter::clearOfMenuBar(c.frame, bar, area, c.minimum), c.expected) << c.name;
}

TEST(ScreenFitFilter, AWindowOpensWhollyOnItsScreen)
{
    const SavedLook saved;
    ScreenFitFilter::install();
    const QRect area = available();

    QWidget placed;
    placed.setGeometry(area.right() - 100, area.bottom() - 100, 300, 200);
    placed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&placed));
    EXPECT_TRUE(area.contains(placed.frameGeometry()))
        << placed.frameGeometry().x() << "," << placed.frameGeometry().y();
    EXPECT_EQ(placed.size(), QSize(300, 200));

    QWidget large;
    large.setMinimumSize(200, 150);
    large.setGeometry(area.x() + 10, area.y() + 40, area.width() * 2, area.height() * 2);
    large.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&large));
    EXPECT_TRUE(area.contains(large.frameGeometry()));
    EXPECT_LE(large.width(), area.width());
}

TEST(ScreenFitFilter, AWindowWithoutAPlaceOpensCentredOnItsParentOrItsScreen)
{
    const SavedLook saved;
    ScreenFitFilter::install();
    const QRect area = available();
    QWidget parent;
    parent.setGeometry(area.x() + 100, area.y() + 80, 600, 400);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    const auto centreOf = [](const QWidget& window) {
        return window.geometry().marginsAdded(ScreenFitFilter::frameMarginsOf(window)).center();
    };

    for (Qt::WindowType type : {Qt::Tool, Qt::Window}) {
        QWidget window(&parent, type);
        window.resize(200, 100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(centreOf(window), parent.frameGeometry().center()) << type;
        EXPECT_EQ(window.size(), QSize(200, 100));
    }
    QWidget alone;
    alone.resize(200, 100);
    alone.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&alone));
    EXPECT_EQ(centreOf(alone), area.center());
}

// Every window opens leaving the menu bar of a main window in sight, a dialog that Qt centres on
// the main window included; one that is still placed by Qt is centred by Qt again when it is
// shown again.
TEST(ScreenFitFilter, WindowsOpenBelowTheMenuBarOfAMainWindow)
{
    const SavedLook saved;
    ScreenFitFilter::install();
    const QRect area = available();
    QMainWindow main;
    main.menuBar()->addMenu(QStringLiteral("File"));
    main.setCentralWidget(new QWidget);
    main.setGeometry(area.x() + 100, area.y() + 60, 600, 360);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    const int below = ScreenFitFilter::belowMenuBar(main);
    ASSERT_GT(below, main.geometry().top()) << "the menu bar takes room in the window";

    QDialog centred(&main);
    centred.resize(300, 400);  // taller than the window: centred on it, it would cover the menu bar
    QWidget placed(&main, Qt::Tool);
    placed.setGeometry(main.geometry().left() + 20, main.geometry().top(), 200, 100);
    for (QWidget* window : std::initializer_list<QWidget*>{&centred, &placed}) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_EQ(window->frameGeometry().top(), below) << window->metaObject()->className();
        EXPECT_TRUE(area.contains(window->frameGeometry())) << window->metaObject()->className();
    }
    EXPECT_FALSE(centred.testAttribute(Qt::WA_Moved)) << "still placed by Qt";
    EXPECT_LE(std::abs(centred.frameGeometry().center().x() - main.frameGeometry().center().x()), 2);
}

// On a desktop, a window shown before any other was framed is placed with a frame assumed; once
// the desktop has framed it, it is kept in the area with its true frame.
TEST(ScreenFitFilter, OnADesktopAWindowKeepsInTheAreaWithTheFrameTheDesktopGivesIt)
{
    if (testsupport::rerunOnDesktopOfSize({1366, 768}))
        return;
    const SavedLook saved;
    ScreenFitFilter::install();
    const QRect area = available();
    QWidget window;
    window.setGeometry(area.x() + 100, area.y() + 200, 500, area.bottom() - area.y() - 200 + 1);  // to the bottom
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    testsupport::waitUntilWindowsSettle();
    const QRect frame = testsupport::frameOnScreen(window);
    ASSERT_GT(frame.height(), window.height()) << "framed by the window manager";
    EXPECT_TRUE(area.contains(frame)) << frame.y() << " + " << frame.height();
}

TEST(ScreenFitFilter, DialogsThatQtPlacesAndPopUpsAreLeftAlone)
{
    const SavedLook saved;
    ScreenFitFilter::install();
    QDialog dialog;
    dialog.resize(300, 200);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_FALSE(dialog.testAttribute(Qt::WA_Moved)) << "Qt centres it";
    EXPECT_TRUE(available().contains(dialog.frameGeometry()));

    QWidget popUp(nullptr, Qt::Popup);
    popUp.setGeometry(available().right() - 10, 10, 100, 100);
    popUp.show();
    EXPECT_EQ(popUp.x(), available().right() - 10);
}
