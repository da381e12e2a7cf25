// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/core/SettingGrey.h"

#include "model/core/GlobalData.h"

std::optional<QColor> AppSettingGrey(const QString& key)
{
    bool isNumber = false;
    // A missing key yields an invalid value, whose conversion leaves isNumber false, just as
    // unreadable text does.
    const double grey = g_dicAppSetting.value(key).toDouble(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return QColor::fromRgbF(grey, grey, grey);
}
