// SPDX-License-Identifier: GPL-3.0-or-later
// The preview in the main window on generated media: a resource chosen with playback plays
// half a second later, and a newer choice replaces a waiting one; no resource gives the
// preview back to the timeline; Space, Left and Right reach it from anywhere in the window but
// a text field.

#include "MainWindowFixture.h"
#include "RenderFixtures.h"

#include "engine/com/ComPtr.h"
#include "model/core/GlobalKeys.h"
#include "model/resources/CommonResource.h"
#include "platform/NotificationCenter.h"
#include "player/MyPlayer.h"
#include "player/PlayerViewController.h"
#include "support/TestEnvironment.h"
#include "timeline/ClipView.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewController.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

namespace {

class PreviewHostingTest : public MainWindowFixture {
protected:
    static std::shared_ptr<CommonResource> resource(const QString& colour)
    {
        const ComPtr<INLEResource> media = rendertest::fileResource(rendertest::mediaFile(colour, 0));
        return CommonResource::resourceWithPointer(media.get());
    }
    static void choose(const std::shared_ptr<CommonResource>& resource, bool play)
    {
        platform::NotificationCenter::defaultCenter().postNotificationName(
            ResourceDidSelectedToPlayNotification, resource ? QVariant::fromValue(resource) : QVariant(),
            play ? QVariantMap{{QStringLiteral("play"), true}} : QVariantMap());
    }
    static PlayerViewController& preview() { return *controller().playerViewController(); }
};

TEST_F(PreviewHostingTest, AResourceChosenToPlayStartsHalfASecondLaterAndANewerChoiceReplacesIt)
{
    const auto red = resource(QStringLiteral("red"));
    const auto blue = resource(QStringLiteral("blue"));
    choose(red, true);
    EXPECT_TRUE(controller().isPlayResourcePending());
    QTest::qWait(200);
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    choose(blue, true);
    ASSERT_TRUE(testsupport::waitUntil([] { return preview().player()->isPlay(); }, 10'000));
    EXPECT_GE(sinceSecond.elapsed(), MainWndController::kPlayResourceDelayMs - 20);
    EXPECT_EQ(preview().currentPlayResourceType(), 0);
    preview().stop(nullptr);
}

TEST_F(PreviewHostingTest, AChoiceWithoutPlaybackOnlyShowsTheResourceAndNoneGivesTheTimelineBack)
{
    place(ClipTypeVideo, 3000);
    choose(resource(QStringLiteral("green")), false);
    EXPECT_FALSE(controller().isPlayResourcePending());
    ASSERT_TRUE(testsupport::waitUntil(
        [] { return preview().currentPlayResourceType() == 0 && !preview().hasPendingResource(); }));
    EXPECT_FALSE(preview().player()->isPlay());

    choose(nullptr, false);
    EXPECT_TRUE(testsupport::waitUntil([] { return preview().currentPlayResourceType() == 1; }));
}

TEST_F(PreviewHostingTest, SpaceLeftAndRightReachThePreviewFromAnywhereButATextField)
{
    placeMediaFile(rendertest::mediaFile(QStringLiteral("red"), 440, 2000), 2000);
    postProjectChanged(true);
    ASSERT_TRUE(testsupport::waitUntil([] {
        return preview().currentPlayResourceType() == 1 && !preview().hasPendingResource() && preview().length() > 1;
    }));
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    const auto position = [] { return preview().player()->progress(); };

    QWidget* trackArea = controller().timelineViewController()->timelineView();
    trackArea->setFocus();
    ASSERT_TRUE(trackArea->hasFocus());
    QTest::keyClick(trackArea, Qt::Key_Right);
    EXPECT_TRUE(testsupport::waitUntil([&] { return position() >= 0.039; })) << "one frame on";
    QTest::keyClick(trackArea, Qt::Key_Left);
    EXPECT_TRUE(testsupport::waitUntil([&] { return position() < 0.001; })) << "one frame back";
    QTest::keyClick(trackArea, Qt::Key_Space);
    EXPECT_TRUE(testsupport::waitUntil([] { return preview().player()->isPlay(); })) << "Space plays";
    QTest::keyClick(trackArea, Qt::Key_Space);
    EXPECT_TRUE(testsupport::waitUntil([] { return !preview().player()->isPlay(); })) << "Space pauses";

    // A text field of the window keeps its keys.
    const double paused = position();
    auto* field = new QLineEdit(window().resourceView());
    field->show();
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClicks(field, QStringLiteral("a b"));
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClick(field, Qt::Key_Right);
    EXPECT_EQ(field->text(), QStringLiteral("a b"));
    EXPECT_EQ(field->cursorPosition(), 3);
    QTest::qWait(200);
    EXPECT_FALSE(preview().player()->isPlay());
    EXPECT_DOUBLE_EQ(position(), paused);
    delete field;
}

}  // namespace
