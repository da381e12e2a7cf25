#include "ShippedProfiles.h"

#include "export/ExportControl.h"
#include "export/ExportKeys.h"
#include "export/LeadingNumber.h"
#include "export/ProfileList.h"

namespace exporttest {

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
            for (qsizetype j = 0; j < sub.size(); ++j)
                rows.append({QStringLiteral("%1 %2 sub-row %3").arg(list).arg(i).arg(j), sub[j].toMap()});
        }
    }
    return rows;
}

QString nameOf(const QVariantMap& row)
{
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

// The record a page fills from a row's defaults.
MediaParameter defaultRecord(const QVariantMap& row)
{
    MediaParameter record{};
    record.dwFourCC = ExportControl::stringToDWORD(row.value(QStringLiteral("Fcc")).toString());
    record.video.dwFourCC = ProfileList::codecCode(shippedList(), defaultValue(row, VideoEncodeKey));
    ExportControl::changeStrForResolution(defaultValue(row, VideoResolutionKey), &record.video.nWidth,
                                          &record.video.nHeight);
    record.video.dFrameRate = leadingDecimal(defaultValue(row, VideoFrameRateKey));
    record.video.nBitrate = leadingInteger(defaultValue(row, VideoBitRateKey)) * 1000;
    record.audio.dwFourCC = ProfileList::codecCode(shippedList(), defaultValue(row, AudioEncodeKey));
    const QString channels = defaultValue(row, AudioChannelKey);
    record.audio.nChannels = channels == QLatin1String("Mono") ? 1 : channels.startsWith(QLatin1String("5.1")) ? 6 : 2;
    record.audio.nSampleRate = leadingInteger(defaultValue(row, AudioSampleRateKey));
    record.audio.nBitrate = leadingInteger(defaultValue(row, AudioBitRateKey)) * 1000;
    return record;
}

}  // namespace exporttest
