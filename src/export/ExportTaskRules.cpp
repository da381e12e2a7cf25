// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportTaskRules.h"

#include "export/OutputFileName.h"

#include <QUrl>

#include <cmath>

// Holds the rules of an export as functions that depend only on their arguments: which buttons a
// task allows, how the progress bar is divided, upload limits, progress texts, file names, share
// links and the bands for length and size. The share functions split a bar of 0 to 100 between the
// tasks, taskProgress places a task's own percentage within its share, and progressPercent rounds
// the outcome for display. Out-of-range input mostly falls back to a default instead of failing.
TaskButtons taskButtons(ExportTask task, ExportType exportType)
{
    switch (task) {
    case ExportTask::None:
    case ExportTask::Converting: return {true, true};
    case ExportTask::Uploading: return {exportType != ExportType::Facebook, true};
    case ExportTask::MakeTSFolder:
    case ExportTask::CopyTSFolder:
    case ExportTask::CopyDVDMedia:
    case ExportTask::MakeISO:
    case ExportTask::CopyISO:
    case ExportTask::BurnDVD: return {false, false};
    default: return {};
    }
}

TaskShares taskSharesFor(ExportType exportType)
{
    TaskShares shares;
    if (exportType == ExportType::YouTube || exportType == ExportType::Facebook) {
        shares.taskCount = 2;
        shares.convert = 50;
        shares.upload = 50;
    } else {
        shares.taskCount = 1;
        shares.convert = 100;
    }
    return shares;
}

// The weights are relative and get scaled to fill `total`. For a folder alone they are 20 + 2 + 20
// = 42, so the scale is 100/42 and the conversion gets about 47.6. With no output chosen only the
// conversion's 20 remains, which scales to the full 100.
TaskShares dvdTaskShares(bool folder, bool media, bool iso, bool burn)
{
    // Worked out in single precision, as the DVD steps have always weighed them.
    const float total = burn ? 98.0f : 100.0f;
    float convert = 20.0f;
    const float copyTS = folder ? 2.0f : 0.0f;
    const float copyMedia = media ? 2.0f : 0.0f;
    const float copyISO = iso ? 2.0f : 0.0f;
    float makeTS = 0.0f, makeISO = 0.0f, burnDVD = 0.0f;
    if (burn) {
        makeTS = 20.0f;
        makeISO = 10.0f;
        // 56 is what the other tasks weigh when all three copies are chosen: 20 + 6 + 20 + 10. The
        // burn then gets 42 and the sum is already 98; with fewer copies the scale below stretches
        // the rest to 98.
        burnDVD = total - 56.0f;
    } else if (iso) {
        makeTS = 20.0f;
        makeISO = 10.0f;
    } else if (media || folder) {
        makeTS = 20.0f;
    }
    const float sum = std::trunc(convert + copyTS + copyMedia + copyISO + makeTS + makeISO + burnDVD);
    const float scale = std::fabs(total - sum) < 0.000001f ? 1.0f : total / sum;
    TaskShares shares;
    shares.taskCount = int(folder) + int(iso) + int(burn);
    shares.convert = convert * scale;
    shares.copyTSFolder = copyTS * scale;
    shares.copyDVDMedia = copyMedia * scale;
    shares.copyISO = copyISO * scale;
    shares.makeTSFolder = makeTS * scale;
    shares.makeISO = makeISO * scale;
    shares.burnDVD = burnDVD * scale;
    return shares;
}

// Fractions of a second are dropped, so 900.9 still passes and 901 is too long.
bool isTooLongForYouTube(double seconds)
{
    return std::trunc(seconds) >= 901;
}

// Either limit is enough to refuse. 600.9 seconds and exactly 100 MB both still pass.
bool isOverFacebookLimit(double seconds, double megabytes)
{
    return std::trunc(seconds) > 600 || megabytes > 100.0;
}

// A task starting at 50 with a share of 50 stands at 70 on the bar when it is 40 percent done.
double taskProgress(double start, double share, double percent)
{
    return start + percent * share / 100.0;
}

// Halves round up, so 99.5 shows as 100. The upper limit is tested before the conversion to int,
// which keeps huge values from overflowing; there is no lower limit.
int progressPercent(double value)
{
    const double rounded = std::trunc(value + 0.5);
    return rounded > 100 ? 100 : int(rounded);
}

QString progressPercentText(double value)
{
    return QStringLiteral("%1%").arg(progressPercent(value));
}

// Only numeric settings count: the string "60" gives 30, as do 0.5 and 150, while 149.9 is cut to
// 149.
int shutDownCountDownLength(const QVariant& setting)
{
    constexpr int fallback = 30;
    const int type = setting.typeId();
    const bool number = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt
                        || type == QMetaType::ULongLong || type == QMetaType::Double || type == QMetaType::Float;
    if (!number)
        return fallback;
    const double seconds = setting.toDouble();
    return seconds >= 1 && seconds < 150 ? int(seconds) : fallback;
}

// The counter appears only from two tasks on: "Converting" as task 1 of 2 becomes
// "Converting(1/2)".
QString taskDescription(const QString& text, int index, int count)
{
    return count >= 2 ? QStringLiteral("%1(%2/%3)").arg(text).arg(index).arg(count) : text;
}

// Separators are replaced before leading dots and spaces are stripped, so "../a" becomes ".._a"
// and then "_a". Trimming follows the cut, because shortening may leave a space at the end. A
// title of only dots ends up empty and takes the default name.
QString safeUploadFileName(const QString& title)
{
    QString name;
    name.reserve(title.size());
    for (const QChar c : title)
        name +=
            c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control ? QChar(u'_') : c;
    qsizetype start = 0;
    while (start < name.size() && (name.at(start) == QLatin1Char('.') || name.at(start).isSpace()))
        ++start;
    name = OutputFileName::cut(name.mid(start)).trimmed();
    return name.isEmpty() ? QStringLiteral("My Video") : name;
}

QString shareLink(int tag, const QString& watchURL, const QString& message)
{
    // Each value is encoded whole, "&", "=", "#" and "+" included, so it cannot add fields.
    const auto encoded = [](const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    // Both values go into one arg call on purpose: encoded text contains sequences such as "%2F",
    // which a second, chained arg would take for a place marker.
    switch (tag) {
    case 0:
        return QStringLiteral("https://www.facebook.com/sharer.php?u=%1&t=%2").arg(encoded(watchURL), encoded(message));
    case 1:
        return QStringLiteral("https://twitter.com/intent/tweet?text=%1&url=%2")
            .arg(encoded(message), encoded(watchURL));
    default: return {};
    }
}

// Exactly 10 minutes falls in the second band, whereas the later bands include their upper end:
// 900 seconds is still 10 to 15.
QString outputTimeRange(double seconds)
{
    const double minutes = seconds / 60.0;
    if (minutes < 10)
        return QStringLiteral("outless10min");
    if (minutes <= 15)
        return QStringLiteral("outbetween10_15min");
    if (minutes <= 30)
        return QStringLiteral("outbetween15_30min");
    if (minutes <= 60)
        return QStringLiteral("outbetween30_60min");
    if (minutes <= 120)
        return QStringLiteral("outbetween60_120min");
    return QStringLiteral("outmore120min");
}

// Each limit belongs to the band below it, so 10 MB counts as the smallest band and 1024 as the
// last but one.
QString outputSizeRange(double megabytes)
{
    if (megabytes <= 10)
        return QStringLiteral("Output_less10M");
    if (megabytes <= 30)
        return QStringLiteral("Output_between10_30M");
    if (megabytes <= 50)
        return QStringLiteral("Output_between30_50M");
    if (megabytes <= 100)
        return QStringLiteral("Output_between50_100M");
    if (megabytes <= 500)
        return QStringLiteral("Output_between100_500M");
    if (megabytes <= 1024)
        return QStringLiteral("Output_between500_1024M");
    return QStringLiteral("Output_more1024M");
}
