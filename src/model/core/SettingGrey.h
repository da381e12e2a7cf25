// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>

#include <optional>

// The application setting `key` (g_dicAppSetting), a grey level from 0 to 1, as an opaque
// colour; none when the setting is missing or not a number.
std::optional<QColor> AppSettingGrey(const QString& key);
