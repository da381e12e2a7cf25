// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/import/ImportStatistics.h"

#include "model/resources/CommonResource.h"
#include "model/core/GlobalKeys.h"
#include "platform/UsageStatistics.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSize>

#include <utility>
#include <vector>

namespace {

const QString kImportFailRate = QStringLiteral("import_fail_rate");

platform::UsageStatistics& statistics()
{
    return platform::UsageStatistics::current();
}

// The name of the first range whose bound is not below `value`, else `above`.
QString rangeOf(qint64 value, const std::vector<std::pair<qint64, const char*>>& ranges, const char* above)
{
    for (const auto& [bound, name] : ranges) {
        if (value <= bound)
            return QLatin1String(name);
    }
    return QLatin1String(above);
}

QString extensionOf(const QString& path)
{
    return QFileInfo(path).suffix().toLower();
}

// A resolution text "W*H" with the "*" made "X" and spaces removed.
QString resolutionText(const QString& resolution)
{
    return QString(resolution).replace(QLatin1Char('*'), QLatin1Char('X')).remove(QLatin1Char(' '));
}

void countResolutionRange(const QString& resolution)
{
    static const QRegularExpression size(QStringLiteral("^\\s*(\\d+)\\s*\\*\\s*(\\d+)\\s*$"));
    if (const QRegularExpressionMatch match = size.match(resolution); match.hasMatch())
        statistics().commIncreaseDataCollect(
            QStringLiteral("import_video_Resolution_range"),
            ImportStatistics::resolutionRange(match.captured(1).toInt(), match.captured(2).toInt()));
}

void collectVideo(const QVariantMap& property, const QString& path)
{
    platform::UsageStatistics& sink = statistics();
    sink.autoCreatedIncreaseDataCollect(QStringLiteral("import_video_format"), extensionOf(path));
    sink.autoCreatedIncreaseDataCollect(QStringLiteral("import_video_codec"),
                                        property.value(kMediaVideoTypeKey).toString());
    if (property.contains(kMediaAudioTypeKey))
        sink.autoCreatedIncreaseDataCollect(QStringLiteral("import_audio_codec"),
                                            property.value(kMediaAudioTypeKey).toString());
    if (property.contains(kMediaFrameRateKey))
        sink.autoCreatedIncreaseDataCollect(QStringLiteral("import_video_framerate"),
                                            QString::asprintf("%lf", property.value(kMediaFrameRateKey).toDouble()));
    if (property.contains(kMediaResolutionKey)) {
        const QString resolution = property.value(kMediaResolutionKey).toString();
        sink.autoCreatedIncreaseDataCollect(QStringLiteral("import_video_Resolution"), resolutionText(resolution));
        countResolutionRange(resolution);
    }
    if (property.contains(kMediaDurationKey))
        sink.commIncreaseDataCollect(
            QStringLiteral("import_video_duration"),
            ImportStatistics::durationRange(qint64(property.value(kMediaDurationKey).toDouble() * 1000)));
    if (property.contains(kMediaVideoBitrateKey))
        sink.commIncreaseDataCollect(
            QStringLiteral("import_video_rate"),
            ImportStatistics::bitRateRange(property.value(kMediaVideoBitrateKey).toLongLong()));
    sink.commIncreaseDataCollect(QStringLiteral("import_video_size"),
                                 ImportStatistics::fileSizeRange(QFileInfo(path).size()));
}

}  // namespace

void ImportStatistics::collectFaildFileData(const QString& path)
{
    const QStringList supported =
        QStringList{SupportVideoFileExtensionKey, SupportAudioFileExtensionKey, SupportPictureFileExtensionKey}
            .join(QLatin1Char(';'))
            .split(QLatin1Char(';'));
    const QString extension = extensionOf(path);
    if (extension.isEmpty() || !supported.contains(extension))
        return;
    statistics().commIncreaseDataCollect(kImportFailRate, QStringLiteral("import_fail_count"));
    statistics().autoCreatedIncreaseDataCollect(QStringLiteral("import_fail_format"), extension);
}

void ImportStatistics::collectSuccessCount(int added, int failed)
{
    if (const int total = added + failed; total >= 1)
        statistics().autoCreatedIncreaseDataCollect(QStringLiteral("import_media_count"), QString::number(total));
}

void ImportStatistics::collectMediaInfo(const std::shared_ptr<CommonResource>& resource, const QString& path)
{
    if (!resource)
        return;
    statistics().commIncreaseDataCollect(kImportFailRate, QStringLiteral("import_success_count"));
    const QVariantMap property = resource->property();
    switch (resource->type()) {
    case ResourceType::Video: collectVideo(property, path); break;
    case ResourceType::Image:
        statistics().autoCreatedIncreaseDataCollect(QStringLiteral("import_photo_format"), extensionOf(path));
        statistics().autoCreatedIncreaseDataCollect(QStringLiteral("import_photo_Resolution"),
                                                    resolutionText(property.value(kMediaResolutionKey).toString()));
        break;
    case ResourceType::Audio:
        statistics().autoCreatedIncreaseDataCollect(QStringLiteral("import_audio_format"), extensionOf(path));
        statistics().autoCreatedIncreaseDataCollect(QStringLiteral("import_audio_codec"),
                                                    property.value(kMediaAudioTypeKey).toString());
        break;
    default: break;
    }
}

QString ImportStatistics::resolutionRange(int width, int height)
{
    static const std::vector<std::pair<QSize, const char*>> ranges = {
        {{640, 480}, "less640_480"},
        {{720, 576}, "between640_480_720_576"},
        {{1280, 720}, "between720_576_1280_720"},
        {{1920, 1080}, "between1280_720_1920_1080"},
    };
    for (const auto& [bound, name] : ranges) {
        if (width <= bound.width() && height <= bound.height())
            return QLatin1String(name);
    }
    return QStringLiteral("more1920_1080");
}

QString ImportStatistics::durationRange(qint64 milliseconds)
{
    return rangeOf(milliseconds,
                   {{180000, "less3min"},
                    {300000, "between3_5min"},
                    {600000, "between5_10min"},
                    {900000, "between10_15min"},
                    {1800000, "between15_30min"},
                    {3600000, "between30_60min"}},
                   "more60min");
}

QString ImportStatistics::bitRateRange(qint64 bitsPerSecond)
{
    return rangeOf(bitsPerSecond,
                   {{1000000, "less1000k"},
                    {3000000, "between1000_3000k"},
                    {5000000, "between3000_5000k"},
                    {8000000, "between5000_8000k"},
                    {10000000, "between8000_10000k"},
                    {20000000, "between10000_20000k"}},
                   "more20000k");
}

QString ImportStatistics::fileSizeRange(qint64 bytes)
{
    return rangeOf(bytes,
                   {{10000000, "less10M"},
                    {30000000, "between10_30M"},
                    {50000000, "between30_50M"},
                    {100000000, "between50_100M"},
                    {500000000, "between100_500M"},
                    {1024000000, "between500_1024M"}},
                   "more1024M");
}
