// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolkitTestSupport.h"
#include "toolkit/CustomPopUpButton.h"
#include "toolkit/MyCustomButton.h"
#include "toolkit/ResPopUpButtonCell.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QFontMetricsF>
#include <QSignalSpy>
#include <QTest>

namespace {

// The face colours the tests look for in the drawn skins: kControl at rest, kAccent while pressed,
// switched on or open.
const QColor kControl(0x34, 0x39, 0x42);
const QColor kAccent(0x3B, 0x8E, 0xEA);

// One pixel is enough because the slices are plain in the middle. It works only for a button
// without a title, whose letters could cover that point.
QColor centre(QWidget& widget)
{
    const QImage image = toolkittest::renderAlone(widget);
    return QColor(image.pixel(image.width() / 2, image.height() / 2));
}

// A push button (or switch) on the Done slices of the editors, in a shown window.
struct DoneButton {
    QWidget window;
    // The window is declared first because this initialiser passes its address; as the parent it
    // also deletes the button.
    MyCustomButton* button = new MyCustomButton(&window);
    explicit DoneButton(bool isSwitch)
    {
        // The skins are loaded before any slice is named or drawn.
        toolkittest::loadBundleSkins();
        button->setSliceName("mediaEdit_returnBtn_normal", "EditImage");
        button->setAlternateImageName("mediaEdit_returnBtn_down", "EditImage");
        button->setIsSwitch(isSwitch);
        button->setGeometry(10, 10, 90, 30);
        window.resize(200, 80);
        window.show();
        // ASSERT_TRUE returns from its function with a value-less return, which a constructor does
        // not allow, so a failure here is recorded and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

}  // namespace

TEST(MyCustomButton, FiresOnThePressAndOnceForADoubleClick)
{
    DoneButton done(false);
    QSignalSpy clicked(done.button, &QAbstractButton::clicked);
    // Press and release are sent apart, so the count in between tells which of them fires the
    // action. A plain QAbstractButton would emit clicked on the release.
    QTest::mousePress(done.button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1) << "the action goes on the press";
    EXPECT_TRUE(done.button->showsAlternate());
    EXPECT_EQ(centre(*done.button), kAccent);
    QTest::mouseRelease(done.button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(done.button->showsAlternate());
    EXPECT_EQ(centre(*done.button), kControl);

    // Through the window, as the window system delivers it: press, release, second press.
    clicked.clear();
    // Two presses arrive but only one click may come out: the second press of a double click does
    // not fire the action again.
    QTest::mouseDClick(done.window.windowHandle(), Qt::LeftButton, {}, done.button->geometry().center());
    EXPECT_EQ(clicked.count(), 1);
}

TEST(MyCustomButton, ASwitchShowsItsAlternateExactlyWhileOn)
{
    DoneButton done(true);
    // The state flips on the press, so the switch is already on before the button is let go.
    QTest::mousePress(done.button, Qt::LeftButton);
    EXPECT_TRUE(done.button->isChecked());
    EXPECT_EQ(centre(*done.button), kAccent);
    QTest::mouseRelease(done.button, Qt::LeftButton);
    EXPECT_EQ(centre(*done.button), kAccent) << "on, not pressed";
    // Here pressed and on disagree, and the picture follows on: the second press switches off, so
    // the normal slice shows although the mouse button is still down.
    QTest::mousePress(done.button, Qt::LeftButton);
    EXPECT_FALSE(done.button->isChecked());
    EXPECT_EQ(centre(*done.button), kControl) << "off, although pressed";
    QTest::mouseRelease(done.button, Qt::LeftButton);
    EXPECT_EQ(centre(*done.button), kControl);
}

TEST(MyCustomButton, WithoutANormalSliceDrawsNothingNotEvenItsTitle)
{
    MyCustomButton button;
    button.setTitle("Done");
    button.resize(90, 30);
    const QImage image = toolkittest::renderAlone(button);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0);
    // A name that no slice has is treated like no name at all: the button stays clear.
    button.setSliceName("no_such_slice", "EditImage");
    EXPECT_EQ(qAlpha(toolkittest::renderAlone(button).pixel(45, 15)), 0);
}

TEST(MyCustomButton, TitleIsWhiteOverTheSliceAndNamesTheButton)
{
    DoneButton done(false);
    // The colour set here has no effect on what textColor() reports; the title stays white.
    done.button->setTextColor(Qt::red);
    done.button->setTitle("Done");
    EXPECT_EQ(done.button->textColor(), QColor(Qt::white));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(done.button);
    // Without an interface the next line would dereference null, so the test stops here.
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Done");
}

TEST(CustomPopUpButton, LongTitlesAreCutWithAnEllipsisAtTheirEnd)
{
    CustomPopUpButton popup;
    popup.resize(120, 24);
    popup.addItems({"All", "A very long filter name that cannot fit in the pop-up"});
    // 20 of the 120 points on the right are kept free of the title, which leaves the 100 that the
    // elided text has to fit in below.
    EXPECT_EQ(popup.titleRect(), QRectF(0, 0, 100, 24));
    EXPECT_EQ(popup.elidedTitle(), "All");
    popup.setCurrentIndex(1);
    const QString shown = popup.elidedTitle();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // The start of the name survives, so the cut is at the end and not in the middle.
    EXPECT_TRUE(shown.startsWith("A very")) << shown.toStdString();
    EXPECT_LE(QFontMetricsF(popup.titleFont()).horizontalAdvance(shown), 100);
    // 13 points is the size before setFontSize is called.
    EXPECT_EQ(popup.titleFont().pointSizeF(), 13);
    popup.setFontSize(10);
    EXPECT_EQ(popup.titleFont().pointSizeF(), 10);
}

TEST(CustomPopUpButton, HighlightsWhileItsMenuIsOpen)
{
    toolkittest::loadBundleSkins();
    // The highlight has to work the same with and without background capture; each round builds a
    // fresh window, so no state carries over.
    for (bool capture : {false, true}) {
        QWidget window;
        auto* popup = new CustomPopUpButton(&window);
        popup->setIsCaptureBackground(capture);
        popup->addItems({"One", "Two"});
        popup->setGeometry(10, 10, 120, 24);
        window.resize(200, 60);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // A point of the face left of the title.
        EXPECT_EQ(QColor(toolkittest::renderAlone(*popup).pixel(4, 12)), kControl) << capture;
        // The click opens the menu and leaves it open, so the highlighted face can be drawn before
        // hidePopup() ends it.
        QTest::mouseClick(popup, Qt::LeftButton);
        EXPECT_TRUE(popup->isHighlighted());
        EXPECT_EQ(QColor(toolkittest::renderAlone(*popup).pixel(4, 12)), kAccent) << capture;
        popup->hidePopup();
        EXPECT_FALSE(popup->isHighlighted());
    }
}

TEST(ResPopUpButtonCell, DrawsOnlyItsSortIconSelectedWhileOpen)
{
    toolkittest::loadBundleSkins();
    QWidget window;
    auto* sort = new ResPopUpButtonCell(&window);
    sort->addItems({"Name", "Date"});
    sort->setGeometry(10, 10, 24, 22);
    window.resize(100, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(sort->sizeHint(), QSize(24, 22));
    // Column 1 at half the height of 22 lies beside the icon. It is clear while the menu is closed
    // and takes the accent colour only while it is open.
    EXPECT_EQ(qAlpha(toolkittest::renderAlone(*sort).pixel(1, 11)), 0) << "no face, no title";
    QTest::mouseClick(sort, Qt::LeftButton);
    EXPECT_EQ(QColor(toolkittest::renderAlone(*sort).pixel(1, 11)), kAccent);
    sort->hidePopup();
    // The selected look must go with the menu, leaving the point clear again and not in the
    // control colour.
    EXPECT_EQ(qAlpha(toolkittest::renderAlone(*sort).pixel(1, 11)), 0);
}
