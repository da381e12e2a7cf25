#pragma once

#include "engine/ProgramContent.h"

#include <QByteArray>

#include <map>
#include <optional>

class QXmlStreamWriter;

namespace engine {

// Writes a program's content as a project file (format: ProjectFormat.h).
class ProjectWriter {
public:
    // The file's bytes, or an empty array when the document could not be written. The caller
    // holds the program lock.
    static QByteArray write(const ProgramContent& content);

private:
    explicit ProjectWriter(QXmlStreamWriter& xml) : _xml(xml) {}

    void writeProperties(const ProgramContent& content);
    void writeResources(const ProgramContent& content);
    void writeResource(INLEResource* resource, const QString& id);
    void writeGroup(const QString& name, const TrackGroup& group);
    void writeTrack(const Track& track);
    void writeClip(const TrackEntry& entry);
    void writeSetting(const std::optional<QString>& key, const QVariant& value);

    QXmlStreamWriter& _xml;
    std::map<INLEResource*, QString> _resourceIds;
};

}  // namespace engine
