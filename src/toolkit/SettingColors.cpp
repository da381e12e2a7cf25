// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/SettingColors.h"

#include "model/core/GlobalData.h"

#include <algorithm>

namespace {

// Turns loosely typed entries of the shared settings into opaque or stored colours, holding every
// number within 0 to 1 on the way.
qreal component(const QVariantMap& colours, const char* name)
{
    return std::clamp(colours.value(QLatin1String(name)).toDouble(), 0.0, 1.0);
}

}  // namespace

QColor settingColor(const QString& key, const QColor& fallback)
{
    const QVariant setting = g_dicAppSetting.value(key);
    if (setting.typeId() == QMetaType::QColor)
        return setting.value<QColor>();
    bool isNumber = false;
    // Text that reads as a number counts too: "0.5" gives mid grey, and 3 is held at 1, which is
    // white.
    const double grey = setting.toDouble(&isNumber);
    if (!isNumber)
        return fallback;
    const qreal level = std::clamp(grey, 0.0, 1.0);
    return QColor::fromRgbF(level, level, level, 1.0);
}

QColor settingRgbColor(const QString& key)
{
    const QVariantMap colours = g_dicAppSetting.value(key).toMap();
    return QColor::fromRgbF(component(colours, "Red"), component(colours, "Green"), component(colours, "Blue"), 1.0);
}
