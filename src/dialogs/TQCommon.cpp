// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TQCommon.h"

#include "platform/DisplaySleep.h"

#include <QtDebug>

// Holds at most one display inhibition, and the stored id doubles as the record that it is held.
// Repeated requests therefore do not add up: one enablePowerSave(true) ends them all, and after a
// failed request the next one tries again.
TQCommon& TQCommon::share()
{
    static TQCommon* common = new TQCommon;
    return *common;
}

TQCommon::~TQCommon()
{
    enablePowerSave(true);
}

void TQCommon::enablePowerSave(bool enable)
{
    platform::DisplaySleep& displaySleep = platform::DisplaySleep::current();
    if (enable) {
        if (_assertionID)
            displaySleep.release(*_assertionID);
        _assertionID.reset();
        return;
    }
    if (_assertionID)
        return;
    _assertionID = displaySleep.inhibit(QStringLiteral("Player is in playback."));
    if (!_assertionID)
        qWarning("Can't disable powersave");
}
