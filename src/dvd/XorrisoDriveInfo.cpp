// SPDX-License-Identifier: GPL-3.0-or-later
#include "dvd/XorrisoDriveInfo.h"

#include <QRegularExpression>

#include <cmath>

// Asks xorriso for a disc report and turns its text into a state, free space and top speed. The
// commands listed here produce the lines that parse looks for, so the two must be changed
// together.
QStringList XorrisoDriveInfo::arguments(const QString& devicePath)
{
    return {QStringLiteral("-outdev"), devicePath, QStringLiteral("-toc"), QStringLiteral("-tell_media_space"),
            QStringLiteral("-list_speeds")};
}

// "Media status : is blank", "… is written , is appendable", "… is not present";
// "Media current: DVD+R/DL"; "Media space  : 2295104s"; "Media blocks : 0 readable , N writable …";
// "Write speed H:  22160k , 16.0xD" (the fastest), "Write speed  : …, 8.0xD".
XorrisoDriveInfo XorrisoDriveInfo::parse(const QString& report)
{
    // Multiline mode lets ^ and $ match at every line of the report, not just at its ends.
    static const QRegularExpression mediaStatus(QStringLiteral("^Media status\\s*:\\s*(.*)$"),
                                                QRegularExpression::MultilineOption);
    static const QRegularExpression mediaCurrent(QStringLiteral("^Media current\\s*:\\s*(.*)$"),
                                                 QRegularExpression::MultilineOption);
    static const QRegularExpression mediaSpace(QStringLiteral("^Media space\\s*:\\s*(\\d+)s"),
                                               QRegularExpression::MultilineOption);
    static const QRegularExpression writable(QStringLiteral("^Media blocks\\s*:.*?(\\d+) writable"),
                                             QRegularExpression::MultilineOption);
    // The lazy .*? leaves the whole number to the capture: "16.0xD" gives 16.0, where a greedy .*
    // would leave only the final 0.
    static const QRegularExpression writeSpeed(QStringLiteral("^Write speed[^:]*:.*?([\\d.]+)xD"),
                                               QRegularExpression::MultilineOption);

    XorrisoDriveInfo info;
    const QString statusText = mediaStatus.match(report).captured(1).trimmed();
    const QString current = mediaCurrent.match(report).captured(1).trimmed();
    // A pattern without a match captures an empty string, so a report with no status line counts
    // as no disc.
    if (statusText.isEmpty() || statusText.contains(QStringLiteral("not present"))
        || current.contains(QStringLiteral("not present")))
        return info;

    info.status.state = DiscMediaStatus::State::Present;
    info.status.blank = statusText.startsWith(QStringLiteral("is blank"));
    info.status.doubleLayer = current.contains(QStringLiteral("/DL"));
    const QRegularExpressionMatch space = mediaSpace.match(report);
    // The "Media space" figure is preferred, then the writable count; with neither, the empty
    // capture converts to 0.
    info.status.freeBlocks =
        space.hasMatch() ? space.captured(1).toLongLong() : writable.match(report).captured(1).toLongLong();
    // Space is offered on blank discs only: an appendable disc gets 0 even when the report names
    // free blocks.
    if (!info.status.blank)
        info.status.freeBlocks = 0;

    double fastest = 0;
    for (QRegularExpressionMatchIterator it = writeSpeed.globalMatch(report); it.hasNext();)
        fastest = std::max(fastest, it.next().captured(1).toDouble());
    // The highest of the speeds, in whatever order they come, is rounded down: 16.0 and 8.0 give
    // 16, and 2.4 alone gives 2.
    info.maximumWriteSpeed = static_cast<int>(std::floor(fastest));
    return info;
}
