// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

class CommonResource;

// What an import tells the usage statistics (platform::UsageStatistics): the files that
// failed (by extension, for supported extensions only), how many files an import took, and
// what each imported media file is (format, codecs, frame rate, resolution, length, bit rate
// and size, counted in ranges). Safe on any thread.
class ImportStatistics {
public:
    // A file the import could not use.
    static void collectFaildFileData(const QString& path);
    // The end of an import that added `added` files to the media list and failed on `failed`.
    static void collectSuccessCount(int added, int failed);
    // A media file added to the media list; nothing for null.
    static void collectMediaInfo(const std::shared_ptr<CommonResource>& resource, const QString& path);

    // The ranges the counts are given in (upper bounds included).
    static QString resolutionRange(int width, int height);
    static QString durationRange(qint64 milliseconds);
    static QString bitRateRange(qint64 bitsPerSecond);
    static QString fileSizeRange(qint64 bytes);
};
