// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The fixed rules that narrow the advanced settings' lists for particular profile rows
// (Devices rows 2, 4, 5, 7, 8; Formats rows 0 and 1), kept as a table. Lists hold the listed
// items only (no "Custom" item); a selection may be any title, "Custom" included.
class AdvancedSettingRules {
public:
    enum class Page { Formats, Devices };

    struct PopUp {
        QStringList items;
        QString selection;
        bool operator==(const PopUp& other) const = default;
    };
    // By export setting key (ExportKeys.h).
    using PopUps = QMap<QString, PopUp>;

    AdvancedSettingRules() = delete;

    // The pop-ups that `row` of `page` rebuilds for the values in `current`, with their new
    // lists and selections; pop-ups no rule names are left out. The previous values are those
    // of `current`; a rebuilt pop-up selects the previous value unless the rule says otherwise,
    // and its first item when the value it would select is not in its list.
    static PopUps apply(Page page, int row, const PopUps& current);

    // The two codecs that take no bit rate ("Automatic"), and the bit rates their estimate uses.
    static bool isIntermediateCodec(const QString& codec);
    static QString intermediateVideoBitRate(const QString& codec);
    static QString intermediateAudioBitRate();
};
