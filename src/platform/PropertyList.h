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

    // The tree held in `data` (either format); an invalid QVariant when it is not a
    // property list whose root is a dictionary or an array.
    static QVariant fromData(const QByteArray& data);
    static QByteArray toData(const QVariant& root, Format format = Format::Xml);

    // A missing or corrupt file gives an invalid QVariant and a log line.
    static QVariant read(const QString& path);
    static QVariantMap readDictionary(const QString& path);

    // Writes beside the target and renames into place, so a failed write leaves the old file.
    static bool write(const QVariant& root, const QString& path, Format format = Format::Xml);
};

}  // namespace platform
