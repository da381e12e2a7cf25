// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/UpdateChecker.h"

#include "model/core/GlobalKeys.h"

namespace {

// Turns the bundle's switch and the stored preference into the settings of an update checker, kept
// here and written back to the preferences.
const QString kAutomaticChecksKey = QStringLiteral("SUEnableAutomaticChecks");
const QString kIntervalKey = QStringLiteral("SUScheduledCheckInterval");

}  // namespace

bool UpdateChecker::configure(const QVariant& disableUpdate, QVariantMap& preferences)
{
    // A missing value also disables checking, and the preferences then stay untouched.
    if (!disableUpdate.isValid() || disableUpdate.toString() != QStringLiteral("0")) {
        _automaticChecks = false;
        return false;
    }
    const QVariant mode = preferences.value(PreCheckUpdateModeKey);
    bool isNumber = false;
    const int number = mode.toInt(&isNumber);
    // A value that is no number becomes -1: it counts as on, since it isn't 0, and falls to the
    // default case below.
    const int known = isNumber ? number : -1;
    _automaticChecks = !mode.isValid() || known != 0;
    preferences.insert(kAutomaticChecksKey, _automaticChecks);
    if (!mode.isValid()) {
        _interval = kWeeklyInterval;
        preferences.insert(kIntervalKey, _interval);
        return true;
    }
    switch (known) {
    case 1: _interval = kDailyInterval; break;
    case 2: _interval = kWeeklyInterval; break;
    case 3: _interval = kMonthlyInterval; break;
    default: return true;  // off, or a value of no known interval: the interval stays
    }
    preferences.insert(kIntervalKey, _interval);
    return true;
}
