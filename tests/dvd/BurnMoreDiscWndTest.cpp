// SPDX-License-Identifier: GPL-3.0-or-later
// The burn-more window against the test monitor's drive states: its message, More's state,
// the alerts and ejects while it is up, and where its buttons stand.

#include "FakeDiscDriveMonitor.h"

#include "dvd/BurnMoreDiscWndController.h"
#include "platform/Bundle.h"
#include "platform/DialogService.h"
#include "support/TestEnvironment.h"
#include "toolkit/MyCustomButton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QTest>

namespace {

using dvdtest::FakeDiscDriveMonitor;

// Checks BurnMoreDiscWndController by changing the state of a pseudo-drive and reading what the
// window does in answer. The fixture gives the window the drive and the space a burn needs; after
// that drive->setStatus is the main input, and the message, the buttons and two recording fakes
// are the output. Alerts land in FakeDialogs and ejects in the monitor's list, so nobody has to
// answer a dialog. The space needed is a whole number of blocks, which lets a test offer a disc
// exactly one block too small.
constexpr qint64 kImageBytes = 488'282 * DiscMediaStatus::kBlockBytes;  // 1,000,001,536

// The constructor installs this object as the dialog service and the destructor installs null, so
// that the service is not left pointing at a destroyed object.
class FakeDialogs : public platform::DialogService {
public:
    FakeDialogs() { install(this); }
    ~FakeDialogs() override { install(nullptr); }
    void showAlert(const platform::AlertText& alert) override { alerts.append(alert.message); }
    QString chooseFolder(const platform::PanelStart&) override { return {}; }
    QStringList alerts;
};

// The order of the members matters: the drive's initialiser calls the monitor, so the monitor
// comes first, and the window comes last so that it is destroyed while the drive, the monitor and
// the dialogs still exist.
class BurnMoreDiscWnd : public ::testing::Test {
protected:
    FakeDialogs dialogs;
    FakeDiscDriveMonitor monitor;
    DiscDrive* drive =
        monitor.addPseudoDrive(QStringLiteral("Burner"), testsupport::homeFolder() + QStringLiteral("/disc.img"));
    BurnMoreDiscWndController window;

    void SetUp() override
    {
        window.setDevice(drive);
        window.setBurnSpace(kImageBytes);
    }
};

// A visible window turns an unusable disc away with an alert and an eject; a hidden one just
// changes its message and More. After a written disc is ejected the message is the one for no
// disc, while a disc too small keeps its figures: 1,000,001,536 bytes needed and, one block of
// 2,048 less, 999,999,488 free.
TEST_F(BurnMoreDiscWnd, DiscStatesGiveTheMessageMoresStateAlertsAndEjects)
{
    struct Case {
        const char* name;
        DiscMediaStatus disc;
        bool visible;
        bool more;
        QString message;
        QString alert;  // empty: none
        bool ejected;
    } cases[] = {
        {"no disc", FakeDiscDriveMonitor::noDisc(), true, false, platform::localized("DVDCreateNoDisc"), {}, false},
        {"blank, room",
         FakeDiscDriveMonitor::blankDisc(4'700'000'000),
         true,
         true,
         platform::localized("DVDCreateDiscIsBlank"),
         {},
         false},
        {"blank, exact fit",
         FakeDiscDriveMonitor::blankDisc(kImageBytes),
         true,
         true,
         platform::localized("DVDCreateDiscIsBlank"),
         {},
         false},
        {"written, shown", FakeDiscDriveMonitor::writtenDisc(), true, false, platform::localized("DVDCreateNoDisc"),
         platform::localized("DVDCreateDiscIsNotBlank"), true},
        {"written, hidden",
         FakeDiscDriveMonitor::writtenDisc(),
         false,
         false,
         platform::localized("DVDCreateDiscIsNotBlank"),
         {},
         false},
        {"too small, shown", FakeDiscDriveMonitor::blankDisc(kImageBytes - 2048), true, false,
         "Burn need space:1000001536.000000, disc free space:999999488.000000.",
         platform::localized("DVDCreateBurnMoreDiscCapacityNotEnough"), true},
        {"too small, hidden",
         FakeDiscDriveMonitor::blankDisc(kImageBytes - 2048),
         false,
         false,
         "Burn need space:1000001536.000000, disc free space:999999488.000000.",
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drive->setStatus({DiscMediaStatus::State::InTransition});  // each case is a change
        window.setVisible(c.visible);
        dialogs.alerts.clear();
        monitor.ejected.clear();
        // A text no case expects: finding it afterwards would show that the status change did not
        // set the message.
        window.setMessageTip(QStringLiteral("before"));
        drive->setStatus(c.disc);  // the window hears the change
        EXPECT_EQ(window.moreButton()->isEnabled(), c.more);
        EXPECT_EQ(window.messageTip(), c.message);
        EXPECT_EQ(dialogs.alerts, c.alert.isEmpty() ? QStringList() : QStringList{c.alert});
        EXPECT_EQ(monitor.ejected.size(), c.ejected ? 1 : 0);
        EXPECT_EQ(window.freshMoreButtonState(), c.more);
    }
    window.hide();
}

TEST_F(BurnMoreDiscWnd, WithoutAutoFreshTipTheMessageStaysButMoreFollows)
{
    window.setAutoFreshTip(false);
    window.setMessageTip(QStringLiteral("Insert another blank disc"));
    drive->setStatus(FakeDiscDriveMonitor::blankDisc(4'700'000'000));
    EXPECT_TRUE(window.moreButton()->isEnabled());
    EXPECT_EQ(window.messageTip(), QStringLiteral("Insert another blank disc"));
    drive->setStatus(FakeDiscDriveMonitor::noDisc());
    EXPECT_FALSE(window.moreButton()->isEnabled());
}

// More is checked as enabled first, so that its being disabled afterwards can be put down to the
// unplugging. The window must let go of the drive pointer too.
TEST_F(BurnMoreDiscWnd, ADriveThatGoesLeavesNoDisc)
{
    drive->setStatus(FakeDiscDriveMonitor::blankDisc(4'700'000'000));
    EXPECT_TRUE(window.moreButton()->isEnabled());
    monitor.unplug(drive);
    EXPECT_EQ(window.device(), nullptr);
    EXPECT_FALSE(window.moreButton()->isEnabled());
    EXPECT_EQ(window.messageTip(), platform::localized("DVDCreateNoDisc"));
}

TEST_F(BurnMoreDiscWnd, NoThanksGoesRightOrLeftOfMore)
{
    window.show();
    // Both places are read from the default arrangement; a swap must exchange exactly these two
    // rectangles.
    const QRect moreAtRight = window.moreButton()->geometry();
    const QRect noThanksAtLeft = window.noThanksButton()->geometry();
    EXPECT_LT(noThanksAtLeft.right(), moreAtRight.left());
    for (int i = 0; i < 2; ++i) {  // asking twice changes nothing more
        window.setNoThanksButtonAtRight(true);
        EXPECT_EQ(window.noThanksButton()->geometry(), moreAtRight);
        EXPECT_EQ(window.moreButton()->geometry(), noThanksAtLeft);
    }
    window.setNoThanksButtonAtRight(false);
    EXPECT_EQ(window.noThanksButton()->geometry(), noThanksAtLeft);
    EXPECT_EQ(window.moreButton()->geometry(), moreAtRight);
    for (QWidget* button : {static_cast<QWidget*>(window.moreButton()), static_cast<QWidget*>(window.noThanksButton())})
        EXPECT_TRUE(window.rect().contains(button->geometry()));
    window.hide();
}

TEST_F(BurnMoreDiscWnd, ButtonsAndTheCloseBoxRunTheirActions)
{
    QStringList calls;
    window.setMoreButtonTitle(QStringLiteral("Burn"));
    window.setNoThanksButtonTitle(QStringLiteral("Cancel"));
    window.setMoreButtonAction([&] { calls.append(QStringLiteral("more")); });
    window.setNoThanksButtonAction([&] {
        calls.append(QStringLiteral("no"));
        window.hide();
    });
    // A blank disc with room enables More; a disabled button would not react to the click below.
    drive->setStatus(FakeDiscDriveMonitor::blankDisc(4'700'000'000));
    window.show();
    EXPECT_EQ(window.moreButton()->title(), QStringLiteral("Burn"));
    EXPECT_EQ(window.noThanksButton()->title(), QStringLiteral("Cancel"));
    QTest::mouseClick(window.moreButton(), Qt::LeftButton);
    QTest::mouseClick(window.noThanksButton(), Qt::LeftButton);
    window.show();
    // Closing runs the No Thanks action, which gives the second "no". The window was shown again
    // because that action hid it on the first click.
    window.close();  // the close box
    EXPECT_EQ(calls, (QStringList{"more", "no", "no"}));
    EXPECT_FALSE(window.isVisible());
}

TEST_F(BurnMoreDiscWnd, EjectMediaEjectsTheWatchedDrive)
{
    // The window is hidden here, so it does not eject the written disc by itself and the one eject
    // recorded comes from ejectMedia.
    drive->setStatus(FakeDiscDriveMonitor::writtenDisc());
    window.ejectMedia();
    ASSERT_EQ(monitor.ejected.size(), 1);
    EXPECT_EQ(monitor.ejected.first(), drive);
    EXPECT_FALSE(drive->status().present());
}

}  // namespace
