// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShippedProfiles.h"

#include "export/ExportControl.h"
#include "export/ExportKeys.h"
#include "export/PageMediaParameter.h"
#include "export/ProfileList.h"

namespace exporttest {

// Gives export tests the shipped encoding profiles as plain rows, names, choices and default
// texts. The list is read on the first call and kept until the process ends, so the helpers share
// one copy and a later change to the file goes unseen. A missing key yields an empty list or
// string instead of an error, so a test has to check for emptiness itself.
const QVariantMap& shippedList()
{
    static const QVariantMap list = ProfileList::read(ProfileList::defaultPath());
    return list;
}

QVariantList rowsOf(const QString& key)
{
    return shippedList().value(key).toList();
}

// Every row of both pages, sub-list rows included, with a name for messages.
QList<std::pair<QString, QVariantMap>> everyRow()
{
    QList<std::pair<QString, QVariantMap>> rows;
    for (const QString& list : {QStringLiteral("ListData"), QStringLiteral("EquipmentData")}) {
        const QVariantList listRows = rowsOf(list);
        for (qsizetype i = 0; i < listRows.size(); ++i) {
            const QVariantMap row = listRows[i].toMap();
            rows.append({QStringLiteral("%1 %2").arg(list).arg(i), row});
            const QVariantList sub = row.value(QStringLiteral("SonData")).toList();
            // Both numbers count from zero: the second sub-row of the fourth ListData row is
            // "ListData 3 sub-row 1". A row without SonData adds nothing here.
            for (qsizetype j = 0; j < sub.size(); ++j)
                rows.append({QStringLiteral("%1 %2 sub-row %3").arg(list).arg(i).arg(j), sub[j].toMap()});
        }
    }
    return rows;
}

QString nameOf(const QVariantMap& row)
{
    // The name is the first string of Text; value(0) returns an empty string when there is none,
    // where indexing would be out of range.
    return row.value(QStringLiteral("Text")).toStringList().value(0);
}

QStringList choices(const QVariantMap& row, const QString& key)
{
    return row.value(QStringLiteral("ListParameter")).toMap().value(key).toStringList();
}

QString defaultValue(const QVariantMap& row, const QString& key)
{
    return row.value(QStringLiteral("DefaultParameter")).toMap().value(key).toString();
}

// The record a page fills from a row's defaults (on no particular row of the Formats page).
MediaParameter defaultRecord(const QVariantMap& row)
{
    // These are matched by position and all are strings, so a swapped pair would still compile but
    // fill the wrong settings.
    const PageSettingTexts texts{defaultValue(row, VideoEncodeKey),     defaultValue(row, VideoResolutionKey),
                                 defaultValue(row, VideoFrameRateKey),  defaultValue(row, VideoBitRateKey),
                                 defaultValue(row, AudioEncodeKey),     defaultValue(row, AudioChannelKey),
                                 defaultValue(row, AudioSampleRateKey), defaultValue(row, AudioBitRateKey)};
    return PageMediaParameter::make(
        shippedList(), ExportControl::stringToDWORD(row.value(QStringLiteral("Fcc")).toString()), -1, texts);
}

}  // namespace exporttest
