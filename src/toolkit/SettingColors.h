// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Colours read from the application settings (g_dicAppSetting). Main thread only.

#include <QColor>
#include <QString>

// A "...Color" setting: a colour as it is, a number as an opaque grey level from 0 to 1;
// `fallback` when the setting is missing or holds anything else.
QColor settingColor(const QString& key, const QColor& fallback);

// A "...Colors" setting: an opaque colour from the "Red", "Green" and "Blue" numbers (0 to 1)
// of its dictionary. A missing setting or entry reads as 0, so nothing at all gives black.
QColor settingRgbColor(const QString& key);
