// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/program/ProgramContent.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

class QXmlStreamWriter;

namespace engine {

// Writes a program's content as a project file (format: ProjectFormat.h).
class ProjectWriter {
public:
    // The file's bytes, or an empty array when the document could not be written. Media paths
    // are also stored relative to `folder`, the folder the file is meant to live in (unless it
    // is empty). The caller holds the program lock.
    static QByteArray write(const ProgramContent& content, const QString& folder);

private:
    ProjectWriter(QXmlStreamWriter& xml, const QString& folder) : _xml(xml), _folder(folder) {}

    void writeProperties(const ProgramContent& content);
    void writeResources(const ProgramContent& content);
    void writeResource(INLEResource* resource, const QString& id);
    void writeGroup(const QString& name, const TrackGroup& group);
    void writeTrack(const Track& track);
    void writeClip(const TrackEntry& entry);
    void writeSetting(const std::optional<QString>& key, const QVariant& value);

    QXmlStreamWriter& _xml;
    const QString _folder;
    std::map<INLEResource*, QString> _resourceIds;
};

}  // namespace engine
