// SPDX-License-Identifier: GPL-3.0-or-later
// The host of a player's surface (keys, mouse, full screen in and out) and the small views
// around it: the control bar's background and time label, the music cover, the background
// around the picture and the time display.

#include "PlayerViewsTestSupport.h"

#include "model/core/GlobalData.h"
#include "player/CustomPlayerProgressTimeField.h"
#include "player/FullScreenControlView.h"
#include "player/MyMusicImageView.h"
#include "player/MyPlayer.h"
#include "player/MyTimeRevealedView.h"
#include "player/PlayerBackgroundView.h"
#include "player/PlayerBackgroundViewDelegate.h"
#include "player/PlayerBkgImageView.h"
#include "player/PlayerSurface.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

using namespace playerviewstest;

namespace {

// Turns delegate calls into short words in one list, so a test checks at once which calls came,
// how often and in what order. A press also keeps its x, which tells "down 40" from "down 30".
struct HostRecorder : PlayerBackgroundViewDelegate {
    void play(QObject*) override { events << "play"; }
    void back(QObject*) override { events << "back"; }
    void next(QObject*) override { events << "next"; }
    void exitscreen(QObject*) override { events << "exitscreen"; }
    void backgroundViewMouseDownClick(QMouseEvent* event) override
    {
        // The x is a floating point number, and arg() writes a whole one without decimals: 40.0
        // gives "down 40".
        events << QStringLiteral("down %1").arg(event->position().x());
    }
    void backgroundViewMouseDragged(QMouseEvent*) override { events << "dragged"; }
    void backgroundViewMouseUp(QMouseEvent*) override { events << "up"; }
    void showFullScreenControllerView() override { events << "show bar"; }
    void playerFullScreenChange() override { events << "change"; }
    void backgroundViewEnterFullScreenMode() override { events << "will enter"; }
    void backgroundViewExitFullScreenMode() override { events << "will exit"; }

    QStringList events;
};

// A window with a button, the host view and a label side by side.
struct HostWindow {
    // The window must be on screen before a test starts, since focus, full screen and the layout's
    // geometry depend on it. A constructor cannot use ASSERT_TRUE, which returns, so a failed wait
    // is only reported.
    HostWindow()
    {
        window.resize(400, 200);
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(new QWidget);
        // The host sits at index 1 between two plain widgets. The full screen test relies on this:
        // put back at either end, it would get another index.
        layout->addWidget(host, 3);
        layout->addWidget(new QWidget);
        host->setDelegate(&recorder);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    // Adding it to the layout makes it a child of `window`, which then owns it.
    PlayerBackgroundView* host = new PlayerBackgroundView;
    HostRecorder recorder;
};

// Delivers a move straight to the widget with no button held, so the real pointer plays no part.
// Qt passes such a move on to a widget only while its mouse tracking is on.
void sendMove(QWidget* widget, QPoint point)
{
    QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// Counts the pixels of `picture` within 40 of `colour` in each channel.
int pixelsNear(const QImage& picture, const QColor& colour)
{
    // Text edges are blended, so tests compare the count with a rough limit. White and kAccent
    // differ by 196 in red (255 against 59), more than twice the tolerance, so no pixel counts for
    // both.
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            count += near(picture.pixelColor(x, y), colour, 40) ? 1 : 0;
    }
    return count;
}

// Draws a fresh view for each time, so nothing of an earlier text can remain. The skins are loaded
// first because the view's background is a slice from them.
QImage timeShown(qint64 time)
{
    loadBundleSkins();
    MyTimeRevealedView view;
    view.resize(136, 36);
    view.setTimeLength(time);
    return renderAlone(view);
}

}  // namespace

TEST(PlayerBackgroundView, KeysReachTheDelegateAndOtherKeysPassOn)
{
    HostWindow shown;
    EXPECT_TRUE(shown.host->hasFocus()) << "it takes the focus when shown";
    // Five keys, but four events are expected: Key_A has no delegate call, and the exact
    // comparison fails if it adds one.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Left, Qt::Key_Right, Qt::Key_Escape, Qt::Key_A})
        QTest::keyClick(shown.host, key);
    EXPECT_EQ(shown.recorder.events, QStringList({"play", "back", "next", "exitscreen"}));
    EXPECT_EQ(renderAlone(*shown.host).pixelColor(5, 5), QColor(50, 50, 50));
}

TEST(PlayerBackgroundView, MouseIsForwardedAlsoOverThePlayersSurface)
{
    HostWindow shown;
    MyPlayer player;
    // Puts the player's surface inside the host, where it covers the points clicked below and
    // would keep the mouse from the host if it took the events itself.
    ASSERT_NE(player.createOriginPlayer(QRect(0, 0, 100, 100), shown.host), 0u);
    QCoreApplication::processEvents();
    // Through the window, as the pointer over the surface gives them; a widget laid on the
    // surface (an editor's overlay) takes its own.
    auto* surface = shown.host->findChild<playback::PlayerSurface*>();
    ASSERT_NE(surface, nullptr);
    // A child on the stack has to go before its parent. Declared after `shown`, it is destroyed
    // first, so the surface never deletes it.
    QWidget overlay(surface);
    overlay.setGeometry(60, 60, 20, 20);
    overlay.show();
    QWindow* handle = shown.window.windowHandle();
    // The events are given to the window, which finds the widget under the point, so host
    // coordinates are turned into window coordinates first.
    const auto at = [&](QPoint point) { return shown.host->mapTo(&shown.window, point); };
    // (40, 40) is on the surface but outside the overlay, which covers 60 to 79 both ways.
    QTest::mousePress(handle, Qt::LeftButton, {}, at(QPoint(40, 40)));
    QTest::mouseMove(handle, at(QPoint(50, 40)));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at(QPoint(50, 40)));
    // A double click sent through the window consists of several events, so only the first three
    // recorded words are compared exactly and the rest just searched.
    QTest::mouseDClick(handle, Qt::LeftButton, {}, at(QPoint(30, 30)));
    EXPECT_EQ(shown.recorder.events.mid(0, 3), QStringList({"down 40", "dragged", "up"}));
    EXPECT_TRUE(shown.recorder.events.contains("down 30"));
    EXPECT_EQ(QApplication::widgetAt(shown.host->mapToGlobal(QPoint(70, 70))), &overlay);
    EXPECT_FALSE(shown.recorder.events.contains("will enter")) << "without needFullScreenMode";
    EXPECT_FALSE(shown.host->isInFullScreenMode());
    // With no tracking outside full screen, Qt drops this move before the host sees it.
    sendMove(shown.host, QPoint(20, 20));
    EXPECT_FALSE(shown.recorder.events.contains("show bar")) << "moves are tracked only in full screen";
}

TEST(PlayerBackgroundView, FullScreenAndBackToItsPlace)
{
    HostWindow shown;
    shown.host->setNeedFullScreenMode(true);
    // Kept to check at the end that the layout gives the host exactly its old rectangle.
    const QRect place = shown.host->geometry();
    QTest::mouseDClick(shown.host, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(shown.host->isInFullScreenMode());
    EXPECT_TRUE(shown.host->isWindow());
    EXPECT_EQ(shown.host->parentWidget(), nullptr);
    EXPECT_TRUE(shown.host->windowState() & Qt::WindowFullScreen);
    EXPECT_EQ(shown.host->screen(), shown.window.screen());
    EXPECT_TRUE(shown.host->hasMouseTracking());
    sendMove(shown.host, QPoint(20, 20));
    EXPECT_TRUE(shown.host->playerEnterFullScreenMode()) << "already in full screen";

    shown.host->playerExitFullScreenMode();
    shown.host->playerExitFullScreenMode();  // not in full screen: nothing
    // The double click gives "down 10", "will enter" and "change", and the move "show bar".
    // Entering again while in full screen repeats "will enter" and "change". The first exit gives
    // "will exit" and "change", the second nothing.
    const QStringList expected{"down 10",    "will enter", "change",    "show bar",
                               "will enter", "change",     "will exit", "change"};
    EXPECT_EQ(shown.recorder.events, expected);
    EXPECT_FALSE(shown.host->isWindow());
    EXPECT_EQ(shown.host->parentWidget(), &shown.window);
    EXPECT_EQ(shown.window.layout()->indexOf(shown.host), 1);
    EXPECT_FALSE(shown.host->hasMouseTracking());
    // The layout places a returned widget only when its events are handled, so the geometry is
    // compared after this.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.host->geometry(), place);
}

TEST(PlayerBackgroundView, GoesWithItsParentWhileInFullScreen)
{
    auto window = std::make_unique<QWidget>();
    // The guarded pointer turns null when the host is destroyed, which is how the test sees its
    // end.
    QPointer<PlayerBackgroundView> host = new PlayerBackgroundView(window.get());
    window->show();
    host->playerEnterFullScreenMode();
    ASSERT_TRUE(host->isWindow());
    window.reset();
    // In full screen the host has no parent, so destroying the window does not delete it as a
    // child. No event loop runs here, so a deferred deletion has to be carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(host.isNull());

    // Destroyed in full screen, it leaves it first.
    HostWindow shown;
    shown.host->playerEnterFullScreenMode();
    // Leaving full screen puts the host back into the window during its own destruction; the
    // window must not keep it as a child afterwards.
    delete shown.host;
    EXPECT_EQ(shown.window.findChildren<PlayerBackgroundView*>().size(), 0);
}

TEST(FullScreenControlView, DrawsTheControlBarOrItsOwnPicture)
{
    loadBundleSkins();
    FullScreenControlView bar;
    bar.resize(300, 36);
    // The middle of the 300 x 36 bar, as kControlBar is the colour of the slice's middle only.
    EXPECT_TRUE(near(renderAlone(bar).pixelColor(150, 18), kControlBar));
    QPixmap red(2, 2);
    red.fill(Qt::red);
    // The picture is 2 x 2 and the pixel read is the bar's last one, (299, 35), so it is red only
    // if the picture is stretched over the whole bar.
    bar.setBackImage(red);
    EXPECT_EQ(renderAlone(bar).pixelColor(299, 35), QColor(Qt::red));
}

TEST(CustomPlayerProgressTimeField, WhiteElevenPointText)
{
    CustomPlayerProgressTimeField field;
    EXPECT_EQ(field.font().pointSizeF(), 11.0);
    EXPECT_EQ(field.palette().color(QPalette::WindowText), QColor(Qt::white));
}

TEST(MyMusicImageView, CoverSquareAndPlaces)
{
    struct Case {
        QSize size;
        QRectF cover;
    };
    // The square is centred: in 544 x 306 it starts at (544 - 130) / 2 = 207 and (306 - 130) / 2 =
    // 88. In 130 x 60 it keeps its side of 130, so its top is (60 - 130) / 2 = -35. Smaller views
    // shrink it to 80 or 40, and a height of 0 leaves an empty square in the middle.
    const Case cases[] = {
        {{544, 306}, {207, 88, 130, 130}}, {{130, 60}, {0, -35, 130, 130}},  // reaches past the top and bottom
        {{100, 80}, {10, 0, 80, 80}},      {{40, 300}, {0, 130, 40, 40}},   {{544, 0}, {272, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        MyMusicImageView view;
        view.resize(c.size);
        EXPECT_EQ(view.getImageRect(), c.cover) << c.size.width() << "x" << c.size.height();
    }
    MyMusicImageView view;
    view.resize(544, 306);
    const QImage drawn = renderAlone(view);
    EXPECT_EQ(drawn.pixelColor(5, 5), QColor(Qt::black));
    // Column 206 is the last one before the cover's left edge at 207.
    EXPECT_EQ(drawn.pixelColor(206, 150), QColor(Qt::black));
    EXPECT_TRUE(near(drawn.pixelColor(272, 100), QColor(0x30, 0x35, 0x3D), 30)) << "the cover";
}

TEST(PlayerBkgImageView, FillsWithTheSettingOrGrey)
{
    // The settings are global, so they are put back at the end; a colour left in them would change
    // what later tests draw.
    const QVariantMap saved = g_dicAppSetting;
    PlayerBkgImageView view;
    view.resize(20, 20);
    g_dicAppSetting.remove(QStringLiteral("PlayerScrollerCornerColor"));
    EXPECT_EQ(renderAlone(view).pixelColor(10, 10), QColor(50, 50, 50));
    // The setting may hold a colour or a brush. The same view is drawn each time without being
    // told of the change, so it has to read the setting while painting.
    g_dicAppSetting.insert(QStringLiteral("PlayerScrollerCornerColor"), QColor(10, 20, 30));
    EXPECT_EQ(renderAlone(view).pixelColor(10, 10), QColor(10, 20, 30));
    g_dicAppSetting.insert(QStringLiteral("PlayerScrollerCornerColor"), QBrush(Qt::red));
    EXPECT_EQ(renderAlone(view).pixelColor(10, 10), QColor(Qt::red));
    g_dicAppSetting = saved;
}

TEST(MyTimeRevealedView, TimeTexts)
{
    // 3723480 ms are 3600000 + 120000 + 3000 + 480, hence 1 h, 2 min, 3 s and 480 ms. The last
    // group is padded to two digits only, so no milliseconds read "00", and a negative time reads
    // as zero.
    EXPECT_EQ(MyTimeRevealedView::timeToString(3723480), "01:02:03:480");
    EXPECT_EQ(MyTimeRevealedView::timeToString(83000), "00:01:23:00");
    EXPECT_EQ(MyTimeRevealedView::timeToString(0), "00:00:00:00");
    EXPECT_EQ(MyTimeRevealedView::timeToString(-5000), "00:00:00:00");
}

TEST(MyTimeRevealedView, LeadingZeroGroupsDimmedTheRestHighlighted)
{
    // Hours: all highlighted.
    const QImage hours = timeShown(3723480);
    EXPECT_GT(pixelsNear(hours, kAccent), 40);
    EXPECT_EQ(pixelsNear(hours, Qt::white), 0);
    // Minutes: "00:" white on the left, the rest highlighted to its right.
    const QImage minutes = timeShown(83000);
    // The 136 columns are cut into 0 to 39 and 44 to 135. The four between are left out, since the
    // colour changes there.
    EXPECT_GT(pixelsNear(minutes.copy(0, 0, 40, 36), Qt::white), 10);
    EXPECT_EQ(pixelsNear(minutes.copy(0, 0, 40, 36), kAccent), 0);
    EXPECT_EQ(pixelsNear(minutes.copy(44, 0, 92, 36), Qt::white), 0);
    EXPECT_GT(pixelsNear(minutes.copy(44, 0, 92, 36), kAccent), 30);
    // Zero, and a negative time: all white.
    for (qint64 time : {0, -83000}) {
        const QImage zero = timeShown(time);
        EXPECT_GT(pixelsNear(zero, Qt::white), 40) << time;
        EXPECT_EQ(pixelsNear(zero, kAccent), 0) << time;
    }
    // Near the left edge at half height, where the background shows rather than a digit.
    EXPECT_TRUE(near(timeShown(0).pixelColor(3, 18), kTrack)) << "the background slice";
}
