// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/core/GlobalData.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "shell/StartupBackgroundView.h"
#include "shell/StartupButton.h"
#include "shell/StartupWndController.h"
#include "shell/StartupWndDelegate.h"
#include "toolkit/TQStateExtensionButton.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// Notes each callback as a word in one list, so a single comparison checks which callbacks ran,
// how often and in what order.
struct RecordingDelegate : StartupWndDelegate {
    QStringList calls;
    void startupWindowNew169Project() override { calls << QStringLiteral("169"); }
    void startupWindowNew43Project() override { calls << QStringLiteral("43"); }
    void startupWindowOpenProject() override { calls << QStringLiteral("open"); }
    void clearAllResouseWhenExit() override { calls << QStringLiteral("exit"); }
};

// Runs the event loop until something ends it: 0 when the program was asked to end,
// 99 when nothing did within two seconds.
int runUntilEnded(const std::function<void()>& action)
{
    // Queued so that the action runs inside exec(); a request to quit made before the loop starts
    // would have no effect.
    QTimer::singleShot(0, action);
    QTimer guard;
    guard.setSingleShot(true);
    // The distinct exit code separates a timeout from a normal quit, which returns 0. The guard is
    // a local, so it cannot fire into a later loop.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(2000);
    return QCoreApplication::exec();
}

// Adds the height to the top because QRect::bottom() is one less: a screen at 0 that is 1080 high
// gives 1080 here and 1079 there.
int screenBottom()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return screen.y() + screen.height();
}

// Tests change the global settings, so the fixture copies the whole map beforehand and puts it
// back afterwards.
class StartupWndControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A static local loads the slices once per process, on the first SetUp. Later tests reuse
        // the result, so a failed load fails each of them too.
        static const bool slicesLoaded =
            SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
        ASSERT_TRUE(slicesLoaded);
        _savedSettings = g_dicAppSetting;
    }
    void TearDown() override { g_dicAppSetting = _savedSettings; }

    QVariantMap _savedSettings;
};

TEST_F(StartupWndControllerTest, ButtonsReachTheirDelegateCallbacksAndExitEndsTheProgram)
{
    StartupWndController controller;
    RecordingDelegate delegate;
    controller.setDelegate(&delegate);
    controller.window()->show();
    // The clicks wait until the window system has really shown the window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.window()));

    QTest::mouseClick(controller.btnCreate169Project(), Qt::LeftButton);
    QTest::mouseClick(controller.btnCreate43Project(), Qt::LeftButton);
    QTest::mouseClick(controller.btnOpenProject(), Qt::LeftButton);
    EXPECT_EQ(delegate.calls, QStringList({"169", "43", "open"}));

    // This click ends the event loop, so it must happen within a running one, unlike the three
    // clicks above.
    EXPECT_EQ(runUntilEnded([&] { QTest::mouseClick(controller.btnQuit(), Qt::LeftButton); }), 0);
    // The delegate hears of the exit as its last call, in addition to the program ending.
    EXPECT_EQ(delegate.calls.last(), QStringLiteral("exit"));
}

TEST_F(StartupWndControllerTest, WithoutDelegateProjectButtonsDoNothingAndExitStillEndsTheProgram)
{
    StartupWndController controller;
    controller.window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.window()));
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(controller.btnCreate169Project()),
                                    static_cast<QAbstractButton*>(controller.btnCreate43Project()),
                                    static_cast<QAbstractButton*>(controller.btnOpenProject())})
        QTest::mouseClick(button, Qt::LeftButton);
    // Clicks with nobody to receive them must neither crash nor close the window.
    EXPECT_TRUE(controller.window()->isVisible());

    // Quitting does not depend on a delegate: the loop still ends with 0 and not with the guard's
    // 99.
    EXPECT_EQ(runUntilEnded([&] { QTest::mouseClick(controller.btnQuit(), Qt::LeftButton); }), 0);
}

TEST_F(StartupWndControllerTest, ButtonsTakeTheirPicturesSizeAndTheBrandsPlaces)
{
    // The two project buttons are checked as full rectangles. The other two take their size from
    // their pictures, so only their bottom left corners are fixed here.
    struct Case {
        QVariant brand;
        QRect new169, new43;
        QPoint openBottomLeft, quitBottomLeft;
    };
    const int h = StartupWndController::kHeight;
    // Widget coordinates run down from the top, so a distance from the bottom is subtracted from
    // the height. For a window 422 high, the project buttons' top is 422 - 111 - 51 = 260 and the
    // lower pair's bottom edge is 422 - 48 = 374.
    const Case cases[] = {
        // The window's own layout.
        {QVariant(), {42, 234, 196, 51}, {265, 234, 196, 51}, {42, 362}, {371, 362}},
        {2, {42, 234, 196, 51}, {265, 234, 196, 51}, {42, 362}, {371, 362}},
        // "BrandType" 1 gives its places from the window's bottom left.
        {1, {42, h - 111 - 51, 196, 51}, {265, h - 111 - 51, 196, 51}, {49, h - 48}, {400, h - 48}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brand.toString().toStdString());
        // Set before the controller is built, as the geometry is read straight after construction.
        // In the first case the key is present but holds an invalid value, which must give the
        // same layout as 2.
        g_dicAppSetting.insert(QStringLiteral("BrandType"), c.brand);
        StartupWndController controller;
        EXPECT_EQ(controller.btnCreate169Project()->geometry(), c.new169);
        EXPECT_EQ(controller.btnCreate43Project()->geometry(), c.new43);
        const QRect open = controller.btnOpenProject()->geometry();
        // Top plus height gives the edge just past the button, whereas QRect::bottom() would be
        // one short of the table's value.
        EXPECT_EQ(QPoint(open.left(), open.top() + open.height()), c.openBottomLeft);
        // Pictures can hold more pixels than points: one 200 pixels wide at a ratio of 2 has to
        // give a button 100 wide.
        EXPECT_EQ(open.size(), controller.btnOpenProject()->image().deviceIndependentSize().toSize());
        const QRect quit = controller.btnQuit()->geometry();
        EXPECT_EQ(QPoint(quit.left(), quit.top() + quit.height()), c.quitBottomLeft);
        EXPECT_EQ(quit.width(), qRound(controller.btnQuit()->image().deviceIndependentSize().width()));
    }
}

TEST_F(StartupWndControllerTest, TitlesStandClearOfTheirButtonsEdges)
{
    StartupWndController controller;
    constexpr int kClearance = 8;  // on either side of a title
    for (StartupButton* button :
         {controller.btnCreate169Project(), controller.btnCreate43Project(), controller.btnOpenProject()}) {
        // What is left for the text once the inset and both margins are taken off. A button 196
        // wide with an inset of 40 would leave 196 - 40 - 16 = 140.
        const int room = button->width() - int(button->titleInset()) - 2 * kClearance;
        // Measured in the button's own title font, so a longer caption or a larger font fails here
        // before it touches an edge.
        EXPECT_LE(QFontMetrics(button->titleFont()).horizontalAdvance(button->title()), room)
            << button->title().toStdString();
    }
}

TEST_F(StartupWndControllerTest, PictureFillsTheWindowWithTransparentCornersAndButtonsOverIt)
{
    StartupWndController controller;
    controller.window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.window()));
    const QImage picture = controller.window()->grab().toImage();
    // The grab is in device pixels, so its size is divided by the ratio before it is compared with
    // the window's size in points.
    ASSERT_EQ(picture.size() / picture.devicePixelRatio(), QSize(503, 422));
    EXPECT_EQ(qAlpha(picture.pixel(1, 1)), 0) << "the rounded corner shows what is behind";
    // A spot below the buttons, whose lowest edge is at 362 in the window's own layout, so only
    // the background is sampled.
    const QColor card = picture.pixelColor(250, 400);
    EXPECT_EQ(card.alpha(), 255);
    EXPECT_LT(card.lightness(), 60) << "the dark card";
    // The project button's face is lighter than the card; its caption is drawn on it.
    const QRect button = controller.btnCreate169Project()->geometry();
    // Just inside the left edge and halfway down, to hit the face and not the caption: for a
    // button at 42, 234 that is 196 by 51, the point is 46, 259.
    const QColor face = picture.pixelColor(button.left() + 4, button.center().y());
    EXPECT_GT(face.lightness(), card.lightness());
    EXPECT_FALSE(controller.btnCreate169Project()->title().isEmpty());
}

TEST_F(StartupWndControllerTest, DraggingThePictureMovesTheWindowAndATooLowWindowSnapsBack)
{
    StartupWndController controller;
    QWidget* window = controller.window();
    window->move(100, 100);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    StartupBackgroundView* picture = controller.backgroundImageView();

    // Positions are relative to the picture. The pointer goes from 20, 20 to 60, 50, a shift of 40
    // and 30, which takes the window from 100, 100 to 140, 130.
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(picture, QPoint(60, 50));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(60, 50));
    EXPECT_EQ(window->pos(), QPoint(140, 130));

    // A window whose top edge comes within 160 points of the screen's bottom goes back to it.
    window->move(140, screenBottom() - 100);
    // On a screen ending at 1080 the window was sent to 980, only 100 above the bottom, and must
    // come back to 920. Its horizontal place stays as asked.
    EXPECT_EQ(window->pos(), QPoint(140, screenBottom() - StartupWndController::kMinimumTopAboveScreenBottom));
    // 200 above the bottom is outside the limit, so this move must be left alone; it shows that
    // the correction applies only to windows that are too low.
    window->move(140, screenBottom() - 200);
    EXPECT_EQ(window->pos(), QPoint(140, screenBottom() - 200));
}

}  // namespace
