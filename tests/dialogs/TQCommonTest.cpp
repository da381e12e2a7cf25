// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TQCommon.h"
#include "platform/DisplaySleep.h"
#include "platform/ScreenSaverDisplaySleep.h"
#include "support/DesktopBusFakes.h"
#include "support/LoggedLines.h"
#include "support/SessionBus.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The real screen-saver client on a private bus, installed for the test.
class NoSleep : public ::testing::Test {
protected:
    // Connects the client to the private bus and installs it before a test makes its TQCommon. The
    // fake services are left to the tests, so that one can begin without a screen saver.
    void SetUp() override
    {
        ASSERT_TRUE(bus.isRunning()) << bus.error().toStdString();
        sleep = std::make_unique<platform::ScreenSaverDisplaySleep>(bus.connect());
        platform::DisplaySleep::install(sleep.get());
    }
    // The installed pointer refers to `sleep`, so it is withdrawn before that member is destroyed.
    void TearDown() override { platform::DisplaySleep::install(nullptr); }

    // Gives the method names in the order of the recorded calls. `fakes` must have been created
    // first.
    QStringList methods() const
    {
        QStringList names;
        for (const auto& call : fakes->calls())
            names.append(call.method);
        return names;
    }

    // Declared first and so destroyed last, after the fakes and the client that are connected to
    // it.
    testsupport::SessionBus bus;
    std::unique_ptr<testsupport::DesktopBusFakes> fakes;
    std::unique_ptr<platform::ScreenSaverDisplaySleep> sleep;
};

}  // namespace

TEST_F(NoSleep, RepeatsChangeNothingAndSavingPowerReleases)
{
    fakes = std::make_unique<testsupport::DesktopBusFakes>(bus.connect());
    TQCommon common;
    common.enablePowerSave(true);  // nothing held: nothing sent
    EXPECT_TRUE(fakes->calls().isEmpty());

    common.enablePowerSave(false);
    common.enablePowerSave(false);
    EXPECT_TRUE(common.holdsAssertion());
    EXPECT_EQ(fakes->heldInhibitions(), 1);
    // Two requests in a row send one Inhibit; a second would need its own release.
    ASSERT_EQ(methods(), QStringList{"Inhibit"});
    // Argument 0 of Inhibit is the application's name and argument 1 the reason.
    EXPECT_EQ(fakes->calls().first().arguments.value(1).toString(), "Player is in playback.");

    common.enablePowerSave(true);
    common.enablePowerSave(true);
    EXPECT_FALSE(common.holdsAssertion());
    EXPECT_EQ(fakes->heldInhibitions(), 0);
    EXPECT_EQ(methods(), (QStringList{"Inhibit", "UnInhibit"}));
}

// The inner block ends while power saving is still off, so the release has to come from the
// destructor.
TEST_F(NoSleep, AHeldInhibitionIsReleasedAtDestruction)
{
    fakes = std::make_unique<testsupport::DesktopBusFakes>(bus.connect());
    {
        TQCommon common;
        common.enablePowerSave(false);
        EXPECT_EQ(fakes->heldInhibitions(), 1);
    }
    EXPECT_EQ(fakes->heldInhibitions(), 0);
}

TEST_F(NoSleep, WithoutAScreenSaverTheFailureIsLoggedAndNothingHeld)
{
    const testsupport::LoggedLines logged;
    TQCommon common;
    common.enablePowerSave(false);
    EXPECT_FALSE(common.holdsAssertion());
    EXPECT_TRUE(testsupport::LoggedLines::lines().contains("Can't disable powersave"))
        << testsupport::LoggedLines::lines().join('\n').toStdString();

    // The screen saver comes later: the next request holds it.
    fakes = std::make_unique<testsupport::DesktopBusFakes>(bus.connect());
    // The earlier failure is not remembered as a held state, so this request is sent and not taken
    // for a repeat.
    common.enablePowerSave(false);
    EXPECT_TRUE(common.holdsAssertion());
    EXPECT_EQ(fakes->heldInhibitions(), 1);
}
