// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/program/ProjectWriter.h"

#include "engine/program/ProjectFormat.h"
#include "engine/library/ResourceText.h"
#include "engine/com/WideString.h"

#include <QDir>
#include <QXmlStreamWriter>

namespace engine {
namespace {

// Builds the whole project document in memory from a ProgramContent, whose two groups must not be
// null. The order of the steps matters: writeResources() walks every clip and gives each resource
// an id, and writeClip() later looks that id up, so the resources have to be written before the
// groups. Groups, tracks and clips then follow in their stored order, and settings are written by
// a function that calls itself for lists and maps. What comes out is meant to pass the checks of
// ProjectReader, which requires nearly every attribute written here.
QString number(int64_t value)
{
    // QString::number() ignores the system's locale, so no grouping signs get into the file.
    return QString::number(value);
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

}  // namespace

QByteArray ProjectWriter::write(const ProgramContent& content, const QString& folder)
{
    QByteArray document;
    QXmlStreamWriter xml(&document);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("nle-project"));
    xml.writeAttribute(QStringLiteral("version"), number(ProjectFormat::kVersion));
    ProjectWriter writer(xml, folder);
    writer.writeProperties(content);
    writer.writeResources(content);
    writer.writeGroup(QStringLiteral("video"), *content.videoGroup);
    writer.writeGroup(QStringLiteral("audio"), *content.audioGroup);
    xml.writeEndElement();
    xml.writeEndDocument();
    // A document with a write error is given up whole, and the caller sees the failure as an empty
    // array.
    return xml.hasError() ? QByteArray() : document;
}

void ProjectWriter::writeProperties(const ProgramContent& content)
{
    _xml.writeStartElement(QStringLiteral("properties"));
    // The map is sorted by name, so equal properties are written in the same order each time.
    for (const auto& [name, value] : content.properties) {
        _xml.writeStartElement(QStringLiteral("property"));
        ProjectFormat::writeTextAttribute(_xml, QStringLiteral("name"), stringWithWCharString(name.c_str()));
        _xml.writeAttribute(QStringLiteral("value"), number(value));
        _xml.writeEndElement();
    }
    _xml.writeEndElement();
    _xml.writeStartElement(QStringLiteral("render"));
    _xml.writeAttribute(QStringLiteral("mode"), number(content.renderMode));
    _xml.writeAttribute(QStringLiteral("width"), number(content.renderSize.width()));
    _xml.writeAttribute(QStringLiteral("height"), number(content.renderSize.height()));
    _xml.writeEndElement();
}

void ProjectWriter::writeResources(const ProgramContent& content)
{
    _xml.writeStartElement(QStringLiteral("resources"));
    for (const ComPtr<TrackGroup>& group : {content.videoGroup, content.audioGroup}) {
        for (const ComPtr<Track>& track : group->tracks()) {
            for (const TrackEntry& entry : track->entries()) {
                INLEResource* resource = entry.clip->data().resource.get();
                // Resources are told apart by address: clips using A, B and A again yield r1 for A
                // and r2 for B, while two objects for the same file get an entry each.
                if (!resource || _resourceIds.count(resource))
                    continue;
                const QString id = QStringLiteral("r%1").arg(_resourceIds.size() + 1);
                _resourceIds[resource] = id;
                writeResource(resource, id);
            }
        }
    }
    _xml.writeEndElement();
}

void ProjectWriter::writeResource(INLEResource* resource, const QString& id)
{
    // Stays 0 when GetKind() sets nothing, so the attribute the reader requires is a number in any
    // case.
    int32_t kind = 0;
    resource->GetKind(&kind);
    _xml.writeStartElement(QStringLiteral("resource"));
    _xml.writeAttribute(QStringLiteral("id"), id);
    _xml.writeAttribute(QStringLiteral("kind"), number(kind));
    ProjectFormat::writeTextAttribute(_xml, QStringLiteral("name"), resourceText(resource, &INLEResource::GetName));
    const QString path = resourceText(resource, &INLEResource::GetFilePath);
    ProjectFormat::writeTextAttribute(_xml, QStringLiteral("path"), path);
    // For /home/me/Trip/media/beach.mov and the folder /home/me/Trip/projects this writes
    // ../media/beach.mov, which ProjectReader::mediaPath() joins to its own folder again. Without
    // an absolute path or a folder there is nothing to measure from, and the attribute is left
    // out.
    if (ProjectFormat::isMediaFileKind(kind) && QDir::isAbsolutePath(path) && !_folder.isEmpty())
        ProjectFormat::writeTextAttribute(_xml, QStringLiteral("relative-path"), QDir(_folder).relativeFilePath(path));
    ProjectFormat::writeTextAttribute(_xml, QStringLiteral("identifier"),
                                      resourceText(resource, &INLEResource::GetIdentifier));
    _xml.writeEndElement();
}

void ProjectWriter::writeGroup(const QString& name, const TrackGroup& group)
{
    _xml.writeStartElement(QStringLiteral("tracks"));
    _xml.writeAttribute(QStringLiteral("group"), name);
    for (const ComPtr<Track>& track : group.tracks())
        writeTrack(*track);
    _xml.writeEndElement();
}

void ProjectWriter::writeTrack(const Track& track)
{
    const NLETrackDescriptor descriptor = track.descriptor();
    _xml.writeStartElement(QStringLiteral("track"));
    _xml.writeAttribute(QStringLiteral("kind"), number(descriptor.kind));
    _xml.writeAttribute(QStringLiteral("level"), number(descriptor.level));
    _xml.writeAttribute(QStringLiteral("thumbnail-width"), number(descriptor.thumbnailWidth));
    _xml.writeAttribute(QStringLiteral("thumbnail-height"), number(descriptor.thumbnailHeight));
    for (const TrackEntry& entry : track.entries())
        writeClip(entry);
    _xml.writeEndElement();
}

void ProjectWriter::writeClip(const TrackEntry& entry)
{
    // Taken once as a local copy, so all the attributes and settings below describe the same state
    // of the clip.
    const ClipData clip = entry.clip->data();
    _xml.writeStartElement(QStringLiteral("clip"));
    _xml.writeAttribute(QStringLiteral("kind"), number(clip.kind));
    // A clip without a resource gets no attribute, which the reader takes as a null resource. The
    // lookup relies on writeResources() having gone over the same content.
    if (clip.resource)
        _xml.writeAttribute(QStringLiteral("resource"), _resourceIds.at(clip.resource.get()));
    _xml.writeAttribute(QStringLiteral("position"), number(entry.position));
    _xml.writeAttribute(QStringLiteral("source-start"), number(clip.sourceStart));
    _xml.writeAttribute(QStringLiteral("source-end"), number(clip.sourceEnd));
    _xml.writeAttribute(QStringLiteral("original-duration"), number(clip.originalDuration));
    // Seventeen significant digits are enough to read back exactly the same double; 0.1 becomes
    // 0.10000000000000001. Fewer could shift the speed a little with each save and load.
    _xml.writeAttribute(QStringLiteral("speed"), QString::number(clip.speed, 'g', 17));
    _xml.writeAttribute(QStringLiteral("thumbnail-width"), number(clip.thumbnailWidth));
    _xml.writeAttribute(QStringLiteral("thumbnail-height"), number(clip.thumbnailHeight));
    for (auto it = clip.settings.cbegin(); it != clip.settings.cend(); ++it)
        writeSetting(it.key(), it.value());
    _xml.writeEndElement();
}

// A key of nullopt marks a list item and writes no key attribute, while an empty key is still
// written, since the reader demands one for every setting outside a list.
void ProjectWriter::writeSetting(const std::optional<QString>& key, const QVariant& value)
{
    _xml.writeStartElement(QStringLiteral("setting"));
    if (key)
        ProjectFormat::writeTextAttribute(_xml, QStringLiteral("key"), *key);
    // Adds to the setting element just opened, so it must run before a child element is started:
    // attributes cannot follow children.
    const auto simple = [this](const QString& type, const QString& text) {
        _xml.writeAttribute(QStringLiteral("type"), type);
        ProjectFormat::writeTextAttribute(_xml, QStringLiteral("value"), text);
    };
    // The type is written beside the value so that a setting comes back as what it was: a 64-bit 5
    // is marked "long" and does not return as an int.
    switch (value.typeId()) {
    case QMetaType::Bool: simple(QStringLiteral("bool"), boolText(value.toBool())); break;
    case QMetaType::Int: simple(QStringLiteral("int"), number(value.toInt())); break;
    case QMetaType::LongLong: simple(QStringLiteral("long"), number(value.toLongLong())); break;
    case QMetaType::Double: simple(QStringLiteral("double"), QString::number(value.toDouble(), 'g', 17)); break;
    case QMetaType::QString: simple(QStringLiteral("string"), value.toString()); break;
    case QMetaType::QByteArray:
        // Base64 is plain ASCII and so always lands under "value". A string with control
        // characters is different: its type stays "string" and its text goes under "value-base64".
        simple(QStringLiteral("bytes"), QString::fromLatin1(value.toByteArray().toBase64()));
        break;
    case QMetaType::QVariantList:
        _xml.writeAttribute(QStringLiteral("type"), QStringLiteral("list"));
        for (const QVariant& item : value.toList())
            writeSetting(std::nullopt, item);
        break;
    default:  // a map: the only other kind a clip accepts
        _xml.writeAttribute(QStringLiteral("type"), QStringLiteral("map"));
        // The local copy is what both iterators refer to; two separate toMap() calls would give
        // iterators into different temporary maps.
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            writeSetting(it.key(), it.value());
        break;
    }
    _xml.writeEndElement();
}

}  // namespace engine
