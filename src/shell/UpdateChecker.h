// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVariant>
#include <QVariantMap>

// The program's update checker. There is no update service for this program on Linux (the
// distribution's packages bring new versions), so it never checks anything: it keeps the
// settings a checker would run with, which the preferences show and store.
class UpdateChecker {
public:
    static constexpr qint64 kDailyInterval = 86400;
    static constexpr qint64 kWeeklyInterval = 604800;
    static constexpr qint64 kMonthlyInterval = 2592000;

    // The settings from the bundle's "DisableUpdate" (anything but the text "0" switches
    // checking off) and the preference "PreCheckUpdateModeKey" (missing; 0 off; 1, 2, 3
    // daily, weekly, monthly; anything else on, the interval left). The values
    // "SUEnableAutomaticChecks" and "SUScheduledCheckInterval" are written into `preferences`.
    // Returns false when checking is disabled altogether (the menus drop their update items).
    bool configure(const QVariant& disableUpdate, QVariantMap& preferences);

    bool automaticallyChecksForUpdates() const { return _automaticChecks; }
    qint64 updateCheckInterval() const { return _interval; }

private:
    bool _automaticChecks = false;
    qint64 _interval = kDailyInterval;
};
