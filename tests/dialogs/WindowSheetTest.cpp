// SPDX-License-Identifier: GPL-3.0-or-later
// Sheets on a desktop with a window manager, as a user handles them: a sheet hangs under its
// window's menu bar and follows the window until the user drags it away, and then stays where it
// was dropped; the window stays where it is; maximised, a sheet keeps to the screen.

#include "dialogs/WindowSheet.h"
#include "support/DesktopOfSize.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

#include <cstdlib>

namespace {

// A main window with a menu bar and a sheet of `sheetSize` begun on it, both on screen.
class SheetOnADesktop : public ::testing::Test {
protected:
    void showBoth(QSize sheetSize)
    {
        _window.menuBar()->addMenu(QStringLiteral("File"));
        _window.setCentralWidget(new QWidget);
        _window.setGeometry(120, 80, 1000, 600);
        _window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&_window));
        _sheet.resize(sheetSize);
        WindowSheet::beginSheet(&_sheet, &_window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&_sheet));
        testsupport::waitUntilWindowsSettle();
    }

    // The first line of the screen below the window's menu bar.
    int belowMenuBar() const
    {
        const QMenuBar* bar = _window.menuBar();
        return bar->mapToGlobal(QPoint(0, bar->height())).y();
    }
    void expectUnderTheMenuBar() const
    {
        const QRect sheet = testsupport::frameOnScreen(_sheet);
        EXPECT_EQ(sheet.top(), belowMenuBar());
        EXPECT_LE(std::abs(sheet.center().x() - testsupport::frameOnScreen(_window).center().x()), 1);
    }

    QMainWindow _window;
    QDialog _sheet;
};

TEST_F(SheetOnADesktop, FollowsItsWindowUntilDraggedAwayAndThenStaysWhereDropped)
{
    if (testsupport::rerunOnDesktopOfSize({1366, 768}))
        return;
    showBoth({600, 400});
    ASSERT_GT(testsupport::frameOnScreen(_sheet).height(), _sheet.height()) << "the window manager frames the sheet";
    expectUnderTheMenuBar();

    testsupport::dragByTitleBar(_window, {60, 40});
    SCOPED_TRACE("the window dragged");
    expectUnderTheMenuBar();

    const QPoint windowBefore = testsupport::frameOnScreen(_window).topLeft();
    const QPoint sheetBefore = testsupport::frameOnScreen(_sheet).topLeft();
    testsupport::dragByTitleBar(_sheet, {150, 100});
    EXPECT_EQ(testsupport::frameOnScreen(_sheet).topLeft(), sheetBefore + QPoint(150, 100))
        << "the sheet stays where dropped";
    EXPECT_EQ(testsupport::frameOnScreen(_window).topLeft(), windowBefore) << "the window does not move with it";

    testsupport::dragByTitleBar(_window, {-80, 30});
    EXPECT_EQ(testsupport::frameOnScreen(_sheet).topLeft(), sheetBefore + QPoint(150, 100))
        << "once moved by the user, the sheet no longer follows";
}

TEST_F(SheetOnADesktop, MaximisedItKeepsToTheScreensAvailableArea)
{
    if (testsupport::rerunOnDesktopOfSize({1366, 768}))
        return;
    showBoth({600, 400});
    testsupport::maximiseByDesktop(_sheet);
    EXPECT_TRUE(_sheet.isMaximized());
    EXPECT_GT(_sheet.width(), 600);
    // Its content (the desktop may keep a maximised window's border off the screen).
    EXPECT_TRUE(_sheet.screen()->availableGeometry().contains(_sheet.geometry()))
        << _sheet.geometry().x() << "," << _sheet.geometry().y() << " " << _sheet.width() << "x" << _sheet.height();
}

}  // namespace
