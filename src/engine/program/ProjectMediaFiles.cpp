// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/program/ProjectMediaFiles.h"

#include "engine/program/ProjectFormat.h"

#include <QFile>
#include <QXmlStreamReader>

namespace engine::ProjectMediaFiles {

// Streams through the XML once and picks out resource elements at whatever depth they stand,
// keeping each path once in the order of first appearance.
std::optional<QStringList> read(const QString& file)
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader xml(&input);
    if (!xml.readNextStartElement() || xml.name() != u"nle-project")
        return std::nullopt;
    QStringList paths;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"resource")
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        // Picture-in-picture objects are left out here, since they are no files of the user's.
        if (!ProjectFormat::isMediaFileKind(attributes.value(QStringLiteral("kind")).toLongLong()))
            continue;
        const std::optional<QString> path = ProjectFormat::textAttribute(attributes, QStringLiteral("path"));
        if (path && !path->isEmpty() && !paths.contains(*path))
            paths.append(*path);
    }
    // Damage further down ends the loop too, so the paths gathered before it are dropped here.
    if (xml.hasError())
        return std::nullopt;
    return paths;
}

}  // namespace engine::ProjectMediaFiles
