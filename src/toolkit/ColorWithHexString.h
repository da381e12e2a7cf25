// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>

// The opaque colour of a hexadecimal "RRGGBB" text, which may start with "0x" (either case),
// then "#", and be surrounded by white space; the clear colour for anything else (a text
// that is too short or too long, or holds characters that are not hexadecimal digits).
QColor colorWithHexString(const QString& text);
