// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/library/MediaListFile.h"

#include "engine/program/ProjectFormat.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace engine::MediaListFile {

// Reads and writes the media list as XML, one element with path and name for each entry. Reading
// is all or nothing: a single bad entry discards those already collected. Writing builds the
// document in memory and then replaces the file through QSaveFile, so a failure leaves the old
// list in place.
std::optional<std::vector<Entry>> read(const QString& file, QString* error)
{
    QFile input(file);
    if (!input.exists())
        return std::vector<Entry>{};
    if (!input.open(QIODevice::ReadOnly)) {
        *error = input.errorString();
        return std::nullopt;
    }
    QXmlStreamReader xml(&input);
    if (!xml.readNextStartElement() || xml.name() != u"media-list") {
        *error = QStringLiteral("not a media list");
        return std::nullopt;
    }
    // toInt gives 0 for a missing or non-numeric attribute, so such a list is refused as well.
    if (xml.attributes().value(QStringLiteral("version")).toInt() != kVersion) {
        *error = QStringLiteral("a media list of another version");
        return std::nullopt;
    }
    std::vector<Entry> entries;
    while (xml.readNextStartElement()) {
        const auto path = ProjectFormat::textAttribute(xml.attributes(), QStringLiteral("path"));
        const auto name = ProjectFormat::textAttribute(xml.attributes(), QStringLiteral("name"));
        // The path must have text, while the name may be empty but must be present.
        if (xml.name() != u"media" || !path || path->isEmpty() || !name) {
            *error = QStringLiteral("a damaged entry at line %1").arg(xml.lineNumber());
            return std::nullopt;
        }
        entries.push_back({*path, *name});
        // Moves to the end of this element; otherwise the next call would look for children inside
        // it and not for its sibling.
        xml.skipCurrentElement();
    }
    // The loop ends in the same way at the closing tag and at a parse error, so a file cut off
    // halfway is recognised only here.
    if (xml.hasError()) {
        *error = xml.errorString();
        return std::nullopt;
    }
    return entries;
}

bool write(const QString& file, const std::vector<Entry>& entries, QString* error)
{
    // A complete document in memory gives the size that the number of bytes written is compared
    // with.
    QByteArray document;
    QXmlStreamWriter xml(&document);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("media-list"));
    xml.writeAttribute(QStringLiteral("version"), QString::number(kVersion));
    for (const Entry& entry : entries) {
        xml.writeStartElement(QStringLiteral("media"));
        ProjectFormat::writeTextAttribute(xml, QStringLiteral("path"), entry.path);
        ProjectFormat::writeTextAttribute(xml, QStringLiteral("name"), entry.name);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();

    QSaveFile output(file);
    // Unbuffered, so that a short write (a full disk) is seen before the old file is replaced.
    if (!output.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || output.write(document) != document.size()
        || !output.commit()) {
        *error = output.errorString();
        return false;
    }
    return true;
}

}  // namespace engine::MediaListFile
