// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/ColorWithHexString.h"
#include "toolkit/EditMenu.h"
#include "toolkit/EditMenuDelegate.h"
#include "toolkit/EditMenuItem.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QMenu>
#include <QTest>

#include <memory>

// What the menus' rows call: `play()` without the row, `rename(EditMenuItem*)` with it.
class MenuTarget : public QObject {
    Q_OBJECT
public:
    // Grows over the whole test, so a second action shows up after the first.
    QStringList calls;
    // The row passed to the latest `rename`; null until then.
    EditMenuItem* sender = nullptr;

public slots:
    void play() { calls.append(QStringLiteral("play")); }
    void rename(EditMenuItem* item)
    {
        calls.append(QStringLiteral("rename"));
        sender = item;
    }
};

namespace {

// A text and the colour it should give; transparent stands for a text that is refused.
struct HexCase {
    const char* text;
    QColor colour;
};

class ColorWithHexStringTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(ColorWithHexStringTest, ReadsRedGreenAndBlue)
{
    EXPECT_EQ(colorWithHexString(QString::fromUtf8(GetParam().text)), GetParam().colour) << GetParam().text;
}

// The accepted texts show the order of reading: surrounding white space goes first, then one 0x or
// 0X, then one #, and exactly six hex digits must be left. So "0X#102030" passes, while
// "#0x102030" still has its 0x after the # and fails. "#-1-1-1" has the right length, but its
// pairs would read as signed numbers, so signs must be refused too.
INSTANTIATE_TEST_SUITE_P(
    Texts, ColorWithHexStringTest,
    ::testing::Values(HexCase{"#f5f8fa", QColor(0xf5, 0xf8, 0xfa)}, HexCase{"F5F8FA", QColor(0xf5, 0xf8, 0xfa)},
                      HexCase{"  0x10ff20\n", QColor(0x10, 0xff, 0x20)}, HexCase{"0Xabcdef", QColor(0xab, 0xcd, 0xef)},
                      HexCase{"0X#102030", QColor(0x10, 0x20, 0x30)}, HexCase{"#fff", QColor(Qt::transparent)},
                      HexCase{"12345", QColor(Qt::transparent)}, HexCase{"#12345", QColor(Qt::transparent)},
                      HexCase{"#1234567", QColor(Qt::transparent)}, HexCase{"#0x102030", QColor(Qt::transparent)},
                      HexCase{"#12345g", QColor(Qt::transparent)}, HexCase{"#-1-1-1", QColor(Qt::transparent)},
                      HexCase{"", QColor(Qt::transparent)}));

// A menu of "Play", a separator, "Rename" and a disabled "Delete".
class Menu : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Play and Delete share one slot, so a disabled Delete that fired by mistake would show up
        // as a "play" in the target's calls.
        play = menu.addItemWithTitle(QStringLiteral("Play"), &target, &MenuTarget::play);
        separator = menu.addSeparator();
        // The 2 is the id by which menuItemWithId finds this row.
        rename = menu.addItemWithTitle(QStringLiteral("Rename"), &target, &MenuTarget::rename, 2);
        remove = menu.addItemWithTitle(QStringLiteral("Delete"), &target, &MenuTarget::play);
        remove->setIsEnable(false);
    }

    void popUp()
    {
        menu.popUpAtPoint(QPointF(200, 150));
        // A failed ASSERT in a helper leaves only the helper; the test that called it goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    }
    // In the menu's coordinates, because the tests send their mouse events to the menu and not to
    // the row.
    QPoint centreOf(const EditMenuItem* row) const { return row->geometry().center(); }

    // Declared before the menu, so it is destroyed after it and outlives the rows that call it.
    MenuTarget target;
    EditMenu menu;
    EditMenuItem* play = nullptr;
    EditMenuItem* separator = nullptr;
    EditMenuItem* rename = nullptr;
    EditMenuItem* remove = nullptr;
};

TEST_F(Menu, StacksRowsAndSeparatorsFromTheTop)
{
    EXPECT_EQ(menu.menuItemCount(), 4);
    // A margin of 4 above and below makes the 8; rows are 20 high and a separator 1. The tops are
    // therefore 4, 24, 25 and 45, and the last row ends at 65, 4 short of the full 69.
    EXPECT_EQ(menu.size(), QSize(150, 8 + 20 + 1 + 20 + 20));
    EXPECT_EQ(play->geometry(), QRect(0, 4, 150, 20));
    EXPECT_EQ(separator->geometry(), QRect(0, 24, 150, 1));
    EXPECT_EQ(rename->geometry(), QRect(0, 25, 150, 20));
    EXPECT_EQ(remove->geometry(), QRect(0, 45, 150, 20));
    EXPECT_TRUE(separator->isSeparator());
    EXPECT_FALSE(separator->isEnable());
    EXPECT_EQ(play->titleRect().topLeft(), QPointF(16, 1));
    EXPECT_EQ(menu.menuItemAtIndex(2), rename);
    // Four rows have the indexes 0 to 3; one past the end and a negative index both give null.
    EXPECT_EQ(menu.menuItemAtIndex(4), nullptr);
    EXPECT_EQ(menu.menuItemAtIndex(-1), nullptr);
    EXPECT_EQ(menu.menuItemWithTitle(QStringLiteral("Rename")), rename);
    EXPECT_EQ(menu.menuItemWithTitle(QStringLiteral("Reveal")), nullptr);
    EXPECT_EQ(menu.menuItemWithId(2), rename);
    EXPECT_EQ(menu.menuItemWithId(3), nullptr);
}

TEST_F(Menu, ALongTitleWidensEveryRowAndAShortOneNeverNarrows)
{
    const QString title = QStringLiteral("Show the inspector of this resource in full");
    // A throwaway row with the same title measures the width it needs, so the expected value
    // follows the font in use; the menu adds 20 to it.
    const int wide = EditMenuItem(title, EditMenuItem::call(&target, &MenuTarget::play)).width() + 20;
    menu.addItemWithTitle(title, &target, &MenuTarget::play);
    EXPECT_GT(wide, 150);
    EXPECT_EQ(menu.width(), wide);
    for (int index = 0; index < menu.menuItemCount(); ++index)
        EXPECT_EQ(menu.menuItemAtIndex(index)->width(), wide) << index;
    // The title is inset by 16 on each side, hence 32 less than the row.
    EXPECT_EQ(play->titleRect().width(), wide - 32);
    menu.addItemWithTitle(QStringLiteral("Go"), &target, &MenuTarget::play);
    EXPECT_EQ(menu.width(), wide);
}

TEST_F(Menu, ANullTitleAddsNothingAndAViewMenuTakesNoRows)
{
    // QString() is a null string, and the null result tells the caller that no row was made.
    EXPECT_EQ(menu.addItemWithTitle(QString(), &target, &MenuTarget::play), nullptr);
    EXPECT_EQ(menu.menuItemCount(), 4);
    EXPECT_EQ(EditMenu::withView(nullptr), nullptr);
    // Has no parent, so the test must delete it once the menu has given it back.
    auto* view = new QWidget;
    view->resize(120, 60);
    std::unique_ptr<EditMenu> viewMenu = EditMenu::withView(view);
    EXPECT_EQ(viewMenu->size(), QSize(120, 60));
    EXPECT_EQ(viewMenu->knobWidth(), 20);
    // A menu built around a view refuses both rows and separators, and its count stays at 0.
    EXPECT_EQ(viewMenu->addItemWithTitle(QStringLiteral("Play"), &target, &MenuTarget::play), nullptr);
    EXPECT_EQ(viewMenu->addSeparator(), nullptr);
    EXPECT_EQ(viewMenu->menuItemCount(), 0);
    viewMenu.reset();
    EXPECT_EQ(view->parent(), nullptr);  // handed back
    delete view;
}

TEST_F(Menu, AClickOnARowHidesTheMenuAndSendsTheAction)
{
    popUp();
    QTest::mouseClick(&menu, Qt::LeftButton, {}, centreOf(rename));
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(target.calls, QStringList{QStringLiteral("rename")});
    EXPECT_EQ(target.sender, rename);
    // The first click hid the menu, so it has to be opened again for the second.
    popUp();
    QTest::mouseClick(&menu, Qt::LeftButton, {}, centreOf(play));
    EXPECT_EQ(target.calls, (QStringList{QStringLiteral("rename"), QStringLiteral("play")}));
}

TEST_F(Menu, AReleaseOnASeparatorADisabledRowOrOutsideSendsNothingAndHides)
{
    // The last two points are in the margin above the rows and to the right of the 150 wide menu.
    // Each round presses on Play, an enabled row, which shows that the place of the release
    // decides and not that of the press.
    for (const QPoint& at : {centreOf(separator), centreOf(remove), QPoint(75, 2), QPoint(300, 30)}) {
        popUp();
        QTest::mousePress(&menu, Qt::LeftButton, {}, centreOf(play));
        QTest::mouseRelease(&menu, Qt::LeftButton, {}, at);
        EXPECT_FALSE(menu.isVisible()) << at.x() << "," << at.y();
    }
    EXPECT_TRUE(target.calls.isEmpty());
}

TEST_F(Menu, EscapeHidesIt)
{
    popUp();
    QTest::keyClick(&menu, Qt::Key_Escape);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_TRUE(target.calls.isEmpty());
}

// The menu opened by a press that is still held: dragging highlights the row under the
// pointer, releasing on an enabled row chooses it, releasing elsewhere leaves the menu open.
TEST_F(Menu, PressDragAndReleaseChoosesARow)
{
    QWidget owner;
    owner.resize(300, 300);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    // Sent to the window and not the widget, so that it passes through the application's own mouse
    // handling and the button counts as held when the menu opens. Nothing releases it before the
    // menu is up.
    QTest::mousePress(owner.windowHandle(), Qt::RightButton, {}, QPoint(100, 100));
    popUp();
    QWindow* window = menu.windowHandle();
    QTest::mouseMove(window, centreOf(play));
    EXPECT_TRUE(play->isMouseIn());
    QTest::mouseMove(window, centreOf(rename));
    EXPECT_FALSE(play->isMouseIn());
    EXPECT_TRUE(rename->isMouseIn());
    QTest::mouseRelease(window, Qt::RightButton, {}, QPoint(75, 2));  // the margin above the rows
    // The release belongs to the press that opened the menu, so it must not close it. After a
    // press inside the menu, a release at this same point does hide it.
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(target.calls.isEmpty());
    // A fresh press inside the menu: it starts on Play, but the row under the release is the one
    // chosen.
    QTest::mousePress(window, Qt::LeftButton, {}, centreOf(play));
    QTest::mouseMove(window, centreOf(rename));
    QTest::mouseRelease(window, Qt::LeftButton, {}, centreOf(rename));
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(target.calls, QStringList{QStringLiteral("rename")});
    // Hiding clears the highlight, or the row would still look hovered the next time the menu
    // opens.
    EXPECT_FALSE(rename->isMouseIn());
}

TEST_F(Menu, HoveredRowsTurnBlueAndDisabledTitlesGrey)
{
    popUp();
    QTest::mouseMove(menu.windowHandle(), centreOf(play));  // a move to where the pointer is goes unseen
    QTest::mouseMove(menu.windowHandle(), centreOf(rename));
    ASSERT_TRUE(rename->isMouseIn());
    const QImage picture = menu.grab().toImage();
    // 4 from the left is clear of the title, which starts at 16, so only the background is
    // sampled.
    const QRgb hovered = picture.pixel(rename->x() + 4, rename->y() + 10);
    EXPECT_LT(qRed(hovered), 100);
    EXPECT_GT(qBlue(hovered), 230);
    // The highlight is a gradient: the lighter blue is on the row's first line and the darker one
    // on its last, 19 further down.
    EXPECT_EQ(picture.pixel(rename->x() + 4, rename->y()), QColor(91, 131, 236).rgb());
    EXPECT_EQ(picture.pixel(rename->x() + 4, rename->y() + 19), QColor(23, 89, 232).rgb());
    EXPECT_GT(qRed(picture.pixel(play->x() + 4, play->y() + 10)), 240);  // not hovered: white
    EXPECT_EQ(picture.pixel(separator->x() + 40, separator->y()), QColor(220, 220, 220).rgb());
    // The disabled title's darkest pixel is its grey; an enabled title's is near black.
    const auto darkest = [&picture](const EditMenuItem* row) {
        int low = 255;
        for (int x = row->x() + 16; x < row->x() + 50; ++x)
            for (int y = row->y() + 2; y < row->y() + 17; ++y)
                low = std::min(low, qGray(picture.pixel(x, y)));
        return low;
    };
    EXPECT_GE(darkest(remove), 140);
    EXPECT_LT(darkest(play), 60);
}

// Switches Play off while the menu is about to open and notes whether the menu was already on
// screen.
class DisablingDelegate : public EditMenuDelegate {
public:
    void editMenuWillOpen(EditMenu* menu) override
    {
        ++calls;
        wasVisible = menu->isVisible();
        menu->menuItemWithTitle(QStringLiteral("Play"))->setIsEnable(false);
    }
    int calls = 0;
    // Starts as true, so the test's check for false passes only if the callback ran and found the
    // menu hidden.
    bool wasVisible = true;
};

TEST_F(Menu, TheDelegateIsAskedBeforeEachPopUp)
{
    DisablingDelegate delegate;
    menu.setDelegate(&delegate);
    popUp();
    EXPECT_EQ(delegate.calls, 1);
    EXPECT_FALSE(delegate.wasVisible);
    // Play was enabled when popUp was called; that the click sends nothing shows that the
    // delegate's change holds for this very opening.
    QTest::mouseClick(&menu, Qt::LeftButton, {}, centreOf(play));
    EXPECT_TRUE(target.calls.isEmpty());
    popUp();
    EXPECT_EQ(delegate.calls, 2);
}

TEST_F(Menu, KeptOnTheScreenOfThePoint)
{
    // The screen covers x 1600 to 2880 and y 100 to 900. It doesn't start at the origin, so a
    // limit that assumed 0 would show.
    const QRectF screen(1600, 100, 1280, 800);
    const QSizeF size(150, 69);
    EXPECT_EQ(EditMenu::popUpOrigin({2000, 400}, size, {}, screen), QPointF(2000, 400));
    // The third argument is subtracted from the point: 2000 - 10 and 400 - 5.
    EXPECT_EQ(EditMenu::popUpOrigin({2000, 400}, size, {10, 5}, screen), QPointF(1990, 395));
    // 2850 + 150 would pass the right edge and 880 + 69 the bottom one, so the menu moves back
    // until it ends at both, at (2730, 831).
    EXPECT_EQ(EditMenu::popUpOrigin({2850, 880}, size, {}, screen), QPointF(2880 - 150, 900 - 69));
    EXPECT_EQ(EditMenu::popUpOrigin({1500, 50}, size, {}, screen), QPointF(1600, 100));
}

TEST_F(Menu, HidesWhenTheUserTurnsElsewhere)
{
    QWidget other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    popUp();
    other.activateWindow();
    // Activation reaches the application as an event, so the menu is given time to hide.
    QTRY_VERIFY(!menu.isVisible());

    popUp();
    QMenu context;
    context.addAction(QStringLiteral("Copy"));
    context.popup(QPoint(10, 10));
    QTRY_VERIFY(!menu.isVisible());
    context.close();

    popUp();
    EditMenu second;
    second.addItemWithTitle(QStringLiteral("Apply"), &target, &MenuTarget::play);
    second.popUpAtPoint(QPointF(20, 20));
    // Opening a second edit menu closes the first at once, with no wait for events.
    EXPECT_FALSE(menu.isVisible());
    EXPECT_TRUE(second.isVisible());
    second.dropDown();
    // Being dismissed in any of these ways chooses no row.
    EXPECT_TRUE(target.calls.isEmpty());
}

TEST_F(Menu, RowsAreNamedForAccessibility)
{
    EXPECT_TRUE(EditMenu::isEditMenu(&menu));
    QWidget plain;
    EXPECT_FALSE(EditMenu::isEditMenu(&plain));
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(rename);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("Rename"));
    rename->setTitle(QStringLiteral("Rename Clip"));
    // The same interface is asked again, so the name has to be read from the row each time and not
    // kept from the first query.
    EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("Rename Clip"));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(remove)->state().disabled);
}

}  // namespace

#include "EditMenuTest.moc"
