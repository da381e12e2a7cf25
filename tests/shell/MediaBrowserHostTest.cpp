// SPDX-License-Identifier: GPL-3.0-or-later
// Hosting of the media browser window: where it opens, what is stored, the off-screen frame,
// closing, minimising and the button.

#include "MainWindowFixture.h"
#include "MediaFixtures.h"

#include "library/IM_MediaBrowserController.h"
#include "library/MediaBrowserWndController.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"
#include "timeline/TimelineViewController.h"
#include "shell/MediaBrowserHost.h"
#include "toolkit/ImageButton.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

// Hosts a plain widget as the media browser and checks where it opens, what frame is stored and
// whether the button agrees with it. Opening and closing go through the button or the host's own
// calls; closing stores the frame, and the next opening applies it. Setup removes the stored
// frame, so a test starts as on a first run. The widget belongs to the fixture, so teardown
// detaches it from the host before the main window goes. A last test uses the editor's real
// browser window and imports a file through it.
class MediaBrowserHostTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(MediaBrowserHost::kFrameKey);
        // The first opening sets the position but keeps this size.
        browser.resize(500, 400);
        controller().mediaBrowser().setWindow(&browser);
    }
    void TearDown() override
    {
        controller().mediaBrowser().setWindow(nullptr);
        MainWindowFixture::TearDown();
    }
    static QString storedFrame()
    {
        return platform::UserDefaults::standardUserDefaults().objectForKey(MediaBrowserHost::kFrameKey).toString();
    }
    ImageButton* button() { return window().mediabrowserButton(); }

    QWidget browser;
};

TEST_F(MediaBrowserHostTest, WithoutABrowserWindowTheButtonIsOff)
{
    // From here toggle(), show() and close() have no window to act on and must leave the button
    // unchecked.
    controller().mediaBrowser().setWindow(nullptr);
    EXPECT_FALSE(button()->isEnabled());
    controller().mediaBrowser().toggle();
    controller().mediaBrowser().show();
    controller().mediaBrowser().close();
    EXPECT_FALSE(button()->isChecked());
}

TEST_F(MediaBrowserHostTest, FirstOpenedAtX100OnTheMainWindowsYThenAtTheStoredFrame)
{
    // Moves the main window so that its y differs from a default position; the browser takes that
    // y but a fixed x of 100.
    window().move(300, 120);
    QTest::mouseClick(button(), Qt::LeftButton);
    ASSERT_TRUE(browser.isVisible());
    EXPECT_EQ(browser.geometry(), QRect(100, window().geometry().y(), 500, 400));
    EXPECT_TRUE(button()->isChecked());

    // Stands for the user moving and resizing the open browser; the click that closes it has to
    // store this frame.
    browser.setGeometry(220, 160, 640, 480);
    QTest::mouseClick(button(), Qt::LeftButton);
    EXPECT_FALSE(browser.isVisible());
    EXPECT_FALSE(button()->isChecked());
    EXPECT_EQ(storedFrame(), "{{220, 160}, {640, 480}}");

    // Spoils the hidden widget's frame, so the next opening passes only if the stored one is
    // applied.
    browser.setGeometry(0, 0, 10, 10);
    QTest::mouseClick(button(), Qt::LeftButton);
    EXPECT_EQ(browser.geometry(), QRect(220, 160, 640, 480));
}

TEST_F(MediaBrowserHostTest, AFrameOffEveryScreenComesBack)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The whole frame lies beyond the right and bottom edges of the primary screen, so no part of
    // it could be seen without a correction.
    platform::UserDefaults::standardUserDefaults().setObject(
        MediaBrowserHost::stringFromRect(QRect(screen.right() + 5000, screen.bottom() + 3000, 640, 480)),
        MediaBrowserHost::kFrameKey);
    controller().mediaBrowser().toggle();
    EXPECT_TRUE(screen.contains(browser.geometry())) << browser.geometry().x() << "," << browser.geometry().y();
    // The frame is moved back, not shrunk.
    EXPECT_EQ(browser.size(), QSize(640, 480));
}

TEST_F(MediaBrowserHostTest, StoredFramesAreReadBackAndBadTextIsNoFrame)
{
    EXPECT_EQ(MediaBrowserHost::rectFromString("{{-20, 35}, {640, 480}}"), QRect(-20, 35, 640, 480));
    // Fractions are rounded to the nearest whole number: 10.4 gives 10 and 20.6 gives 21.
    EXPECT_EQ(MediaBrowserHost::rectFromString("{{10.4, 20.6}, {300, 200}}"), QRect(10, 21, 300, 200));
    // Text with a missing number or with letters for numbers gives a null rectangle as a whole,
    // not a partly filled one.
    for (const char* bad : {"", "{{1, 2}, {3}}", "rect", "{{a, b}, {c, d}}"})
        EXPECT_TRUE(MediaBrowserHost::rectFromString(bad).isNull()) << bad;
}

TEST_F(MediaBrowserHostTest, ShowCloseAndMinimiseKeepTheButtonInStep)
{
    controller().mediaBrowser().show();
    EXPECT_TRUE(browser.isVisible());
    EXPECT_TRUE(button()->isChecked());
    controller().mediaBrowser().close();
    EXPECT_FALSE(browser.isVisible());
    EXPECT_FALSE(button()->isChecked());

    controller().mediaBrowser().show();
    // Minimising the main window takes the browser with it, and the button has to follow although
    // it was not clicked.
    window().showMinimized();
    EXPECT_FALSE(browser.isVisible());
    EXPECT_FALSE(button()->isChecked());
}

TEST_F(MediaBrowserHostTest, TheMediaBrowserLeavesTheTimelineWorkable)
{
    controller().mediaBrowser().toggle();
    // The answer means something only once the browser is really on screen as a second window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    EXPECT_TRUE(controller().canOperationTimeline());
}

// The editor's own media browser window, as the main window makes it.
class MediaBrowserWindowHostingTest : public LibraryWindowFixture {};

TEST_F(MediaBrowserWindowHostingTest, TheButtonOpensTheBrowserWhoseFilesGoToTheMainTrack)
{
    MediaBrowserWndController* browser = controller().mediaBrowserWindow();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(controller().mediaBrowser().window(), browser);
    ASSERT_TRUE(window().mediabrowserButton()->isEnabled());
    QTest::mouseClick(window().mediabrowserButton(), Qt::LeftButton);
    EXPECT_TRUE(browser->isVisible());
    ASSERT_NE(browser->browser(), nullptr);
    EXPECT_TRUE(browser->browser()->view()->isVisible());
    EXPECT_EQ(browser->browser()->page(), 1);

    EXPECT_TRUE(browser->addMedias({enginetest::mediaFile(enginetest::Media::Movie)}, nullptr));
    // The import goes on after addMedias() returns. The wait ends when one clip from 0 to 2000
    // milliseconds lies on the main track, and gives up after a minute.
    ASSERT_TRUE(testsupport::waitUntil([] { return spans(TrackType::Video) == "0-2000"; }, 60'000));
    // The clip can be on the track before the importer has finished, so its end is awaited
    // separately before the browser is closed.
    ASSERT_TRUE(testsupport::waitUntil([] { return !controller().timelineViewController()->importer().isImporting(); },
                                       60'000));
    QTest::mouseClick(window().mediabrowserButton(), Qt::LeftButton);
    EXPECT_FALSE(browser->isVisible());
}

}  // namespace
