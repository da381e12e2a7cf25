// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/core/GlobalKeys.h"
#include "shell/UpdateChecker.h"

#include <gtest/gtest.h>

namespace {

// The tests write both keys out in full, so they fail if configure starts storing its results
// under other names.
const QString kAutomatic = QStringLiteral("SUEnableAutomaticChecks");
const QString kInterval = QStringLiteral("SUScheduledCheckInterval");

TEST(UpdateCheckerTest, ModesGiveTheirSettingsWhenUpdatesAreEnabled)
{
    struct Case {
        QVariant mode;
        bool automatic;
        // An invalid QVariant here means configure must leave the interval key out of the map,
        // since value() answers an invalid QVariant for an absent key. Mode 0 is such a row:
        // checking goes off, nothing is stored, and the checker still answers the daily interval.
        QVariant storedInterval;
        qint64 interval;
    };
    const Case cases[] = {
        {QVariant(), true, UpdateChecker::kWeeklyInterval, UpdateChecker::kWeeklyInterval},
        {0, false, QVariant(), UpdateChecker::kDailyInterval},
        {1, true, UpdateChecker::kDailyInterval, UpdateChecker::kDailyInterval},
        {2, true, UpdateChecker::kWeeklyInterval, UpdateChecker::kWeeklyInterval},
        {3, true, UpdateChecker::kMonthlyInterval, UpdateChecker::kMonthlyInterval},
        // Any other value: on, the interval left as the checker had it.
        {7, true, QVariant(), UpdateChecker::kDailyInterval},
        {QStringLiteral("weekly"), true, QVariant(), UpdateChecker::kDailyInterval},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.toString().toStdString());
        QVariantMap preferences;
        // The first row has no mode, so the key stays absent and weekly checking must result.
        if (c.mode.isValid())
            preferences.insert(PreCheckUpdateModeKey, c.mode);
        // A new checker for each row keeps an interval set by one row from passing as the default
        // that a later row expects.
        UpdateChecker checker;
        EXPECT_TRUE(checker.configure(QStringLiteral("0"), preferences));
        EXPECT_EQ(checker.automaticallyChecksForUpdates(), c.automatic);
        EXPECT_EQ(checker.updateCheckInterval(), c.interval);
        EXPECT_EQ(preferences.value(kAutomatic), QVariant(c.automatic));
        EXPECT_EQ(preferences.value(kInterval), c.storedInterval);
    }
}

TEST(UpdateCheckerTest, AnythingButZeroInDisableUpdateSwitchesCheckingOff)
{
    for (const QVariant& disable :
         {QVariant(), QVariant(QStringLiteral("1")), QVariant(QStringLiteral("yes")), QVariant(1)}) {
        SCOPED_TRACE(disable.toString().toStdString());
        // Mode 1 alone would switch daily checking on, so the off results below can come only from
        // the disable value.
        QVariantMap preferences{{PreCheckUpdateModeKey, 1}};
        UpdateChecker checker;
        EXPECT_FALSE(checker.configure(disable, preferences));
        EXPECT_FALSE(checker.automaticallyChecksForUpdates());
        EXPECT_FALSE(preferences.contains(kAutomatic));
        EXPECT_FALSE(preferences.contains(kInterval));
    }
}

}  // namespace
