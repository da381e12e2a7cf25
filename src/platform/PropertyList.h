// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace platform {

// Reads and writes property lists (XML or binary) as QVariant trees: dictionaries become
// QVariantMap, arrays QVariantList, and strings, integers, reals, booleans, dates (QDateTime,
// UTC) and data (QByteArray) their Qt counterparts.
class PropertyList {
public:
    enum class Format { Xml, Binary };

    // The tree held in `data` (either format); an invalid QVariant, and the reason in
    // `problem`, when it is not a property list whose root is a dictionary or an array, or one
    // that PropertyListCheck refuses (NUL characters, deep nesting, too many values).
    static QVariant fromData(const QByteArray& data, QString* problem = nullptr);
    // The tree as a list in `format`, empty when its root is no dictionary or array. The
    // characters XML cannot carry (the controls but tab and the line breaks, U+FFFE and U+FFFF)
    // are written as U+FFFD in either format, so that what is written reads back.
    static QByteArray toData(const QVariant& root, Format format = Format::Xml);

    // A missing or corrupt file gives an invalid QVariant and a log line.
    static QVariant read(const QString& path);
    static QVariantMap readDictionary(const QString& path);
    // The dictionary in a file the user can change (the library's version file, media lists):
    // a missing or empty file reads as empty; a damaged one, or one without a dictionary at
    // its root, is set aside (see setAside) and reads as empty, so that defaults take over.
    static QVariantMap readUserDictionary(const QString& path);
    // Renames the damaged file at `path` to a free name beside it ("<name>.damaged", then
    // "<name>.damaged-2", ...) and logs it with `reason`; the new path, or an empty text when
    // it could not be renamed.
    static QString setAside(const QString& path, const QString& reason);

    // Writes beside the target and renames into place, so a failed write leaves the old file.
    static bool write(const QVariant& root, const QString& path, Format format = Format::Xml);
};

}  // namespace platform
