// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/FourCC.h"

#include <QSize>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// What the export pages and the advanced settings share: checks and parsing of the values a
// user types, sums over the rows of a profile list, the code of a codec name, copying an
// export setting, and showing a file or a link through the installed desktop services. Keeps
// no state.
class ExportControl {
public:
    ExportControl() = delete;

    // A resolution being typed: only digits and one "*" between width and height, neither
    // above 2000; the width and height it gives so far, or nothing when it is refused. A text
    // without "*" is refused.
    static std::optional<QSize> changeStrForResolution(const QString& text);
    // A finished resolution: width "*" height, each a multiple of 4 from 16 to 2000.
    static bool judgeStrForResolution(const QString& text);
    static bool judgeStrForResolutionWidth(const QString& width, const QString& height);

    // A number being typed with its unit ("128 kbps", "25fps"): digits, blanks and the unit's
    // letters, each letter at most once, a letter followed by more text followed directly by
    // the unit's next letter, so the unit's last letter ends the text; the number (stored in
    // `*rate` when given) not above `maxValue`.
    static bool changeStrForParameter(const QString& text, const QString& unit, int maxValue, int* rate = nullptr);
    // A finished number: none when below `minValue`; for "fps" the whole number ("25") or two
    // decimals rounded up from the half-hundredth ("23.976" gives "23.98"), for other units the
    // whole number.
    static std::optional<QString> judgeStrForParameter(const QString& text, int minValue, const QString& unit);

    // Profile list rows by their "Hight": the sum of all; the sum of those after row `number`;
    // and, summing from the last row up, the row at which the sum first exceeds `height`
    // (-1 when the whole list fits).
    static int getListHight(const QVariantList& items);
    static int getListItemHight(const QVariantList& items, int number);
    static int getMoveNum(int height, const QVariantList& items);

    // The code of a codec or container name: its UTF-8 bytes over four spaces, at most four.
    static FourCC stringToDWORD(const QString& text);

    // Copies the eight export setting entries (ExportKeys.h) that `source` holds into `target`
    // and logs the result.
    static void setExportParameter(QVariantMap& target, const QVariantMap& source);

    // Shows the file at `path` selected in the file manager.
    static void openFile(const QString& path);
    // Opens `url` in the browser when it is an http or https link; true when it was handed on.
    static bool openURL(const QString& url);
};
