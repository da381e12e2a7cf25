// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/program/ProjectReader.h"

#include "engine/media/MediaProbes.h"

#include "engine/program/ClipRenderKeys.h"
#include "engine/program/ClipSettings.h"
#include "engine/program/EngineContext.h"
#include "engine/program/EngineLimits.h"
#include "engine/program/FaceOffPictures.h"
#include "engine/program/PipSettings.h"
#include "engine/program/ProjectFormat.h"
#include "engine/program/SettingValue.h"
#include "engine/library/ResourceText.h"
#include "engine/com/WideString.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Turns the project XML into a ProgramContent in one forward pass of a single stream reader, going
// down from the document to groups, tracks, clips and settings. A step that fails records the
// reason through fail() and returns false or nullopt, which its callers pass straight up, so one
// bad value ends the read. Clips find their resources by id, so the resources element has to come
// before the tracks that use it. Attributes belong to the element the reader stands on and must be
// read before moving to its children.
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// A setting of a simple type from its text, or nullopt when the text does not fit the type.
std::optional<QVariant> simpleSetting(const QString& type, const QString& text)
{
    bool ok = false;
    // Other spellings, such as "1" or "TRUE", fall through to the nullopt at the end.
    if (type == u"bool" && (text == u"true" || text == u"false"))
        return QVariant(text == u"true");
    if (type == u"int") {
        // toInt fails beyond 32 bits: "3000000000" is refused as an int but accepted as a long.
        const int value = text.toInt(&ok);
        return ok ? std::optional<QVariant>(value) : std::nullopt;
    }
    if (type == u"long") {
        const qlonglong value = text.toLongLong(&ok);
        return ok ? std::optional<QVariant>(value) : std::nullopt;
    }
    if (type == u"double") {
        const double value = text.toDouble(&ok);
        return ok && std::isfinite(value) ? std::optional<QVariant>(value) : std::nullopt;
    }
    if (type == u"string")
        return QVariant(text);
    if (type == u"bytes") {
        const auto bytes = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        return bytes ? std::optional<QVariant>(*bytes) : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

ProjectReader::ProjectReader(std::shared_ptr<EngineContext> context) : _context(std::move(context))
{
    // Both groups exist from the start, so a file without a tracks element for one of them still
    // yields an empty group and not a null pointer.
    _content.videoGroup = makeCom<TrackGroup>(_context);
    _content.audioGroup = makeCom<TrackGroup>(_context);
}

bool ProjectReader::read(QIODevice& device, const QString& folder)
{
    _folder = folder;
    _xml.setDevice(&device);
    return readDocument();
}

bool ProjectReader::readHeader(QIODevice& device)
{
    _xml.setDevice(&device);
    if (!readRoot())
        return false;
    // Returns from inside the loop at the first properties element. A file that has none is still
    // a success and leaves properties() empty.
    while (_xml.readNextStartElement()) {
        if (_xml.name() == u"properties")
            return readProperties();
        _xml.skipCurrentElement();
    }
    return !_xml.hasError() || fail(_xml.errorString());
}

bool ProjectReader::fail(const QString& message, int32_t result)
{
    // Only the first failure is kept, as it is the closest to the cause. The result is always
    // false so that a caller can fail and return in one statement.
    if (_result == NLE_OK) {
        _result = result;
        _error = QStringLiteral("line %1: %2").arg(_xml.lineNumber()).arg(message);
    }
    return false;
}

bool ProjectReader::readChildren(QStringView name, const std::function<bool()>& readOne)
{
    // readNextStartElement() returns false at the first end tag it meets, which is taken for the
    // parent's. A readOne that stopped before its child's own end would therefore cut the loop
    // short and drop the siblings after it. Damaged XML ends the loop in the same way, so the
    // error is checked afterwards.
    while (_xml.readNextStartElement()) {
        if (_xml.name() != name)
            _xml.skipCurrentElement();
        else if (!readOne())
            return false;
    }
    return !_xml.hasError() || fail(_xml.errorString());
}

bool ProjectReader::finishElement()
{
    _xml.skipCurrentElement();
    return !_xml.hasError() || fail(_xml.errorString());
}

bool ProjectReader::readRoot()
{
    if (!_xml.readNextStartElement())
        return fail(_xml.hasError() ? _xml.errorString() : QStringLiteral("the file holds no document"));
    if (_xml.name() != u"nle-project")
        return fail(QStringLiteral("not a project file"));
    // A missing, malformed or negative version is a format error, while a readable number other
    // than kVersion, such as 2, gives NLE_VERSION_ERROR.
    const auto version = integer(QStringLiteral("version"), 0, kInt32Max);
    if (!version)
        return false;
    if (*version != ProjectFormat::kVersion)
        return fail(QStringLiteral("project format version %1 is not supported").arg(*version), NLE_VERSION_ERROR);
    return true;
}

bool ProjectReader::readDocument()
{
    if (!readRoot())
        return false;
    // Lives as long as the document is read, so that a group repeated anywhere below the root is
    // noticed.
    std::map<QString, bool> seenGroups;
    while (_xml.readNextStartElement()) {
        const QStringView name = _xml.name();
        bool ok = true;
        if (name == u"properties")
            ok = readProperties();
        else if (name == u"render")
            ok = readRender();
        else if (name == u"resources")
            ok = readResources();
        else if (name == u"tracks")
            ok = readGroup(seenGroups);
        else
            _xml.skipCurrentElement();
        if (!ok)
            return false;
    }
    // The loop above stops at the root's end tag. Reading on to the end of the input brings up
    // damage behind it, such as a second root element.
    while (!_xml.atEnd() && !_xml.hasError())
        _xml.readNext();
    return !_xml.hasError() || fail(_xml.errorString());
}

bool ProjectReader::readProperties()
{
    return readChildren(u"property", [this] {
        const auto name = text(QStringLiteral("name"));
        // Each attribute is read only when the one before it was good, so testing the last covers
        // them all and the recorded error names the first bad one. The render, resource, track and
        // clip readers use the same chain.
        const auto value = name ? integer(QStringLiteral("value"), kInt32Min, kInt32Max) : std::nullopt;
        if (!value)
            return false;
        if (name->isEmpty())
            return fail(QStringLiteral("a property without a name"));
        // A name that appears twice keeps its last value.
        _content.properties[getWCharString(*name)] = static_cast<int32_t>(*value);
        return finishElement();
    });
}

bool ProjectReader::readRender()
{
    const auto mode = integer(QStringLiteral("mode"), kInt32Min, kInt32Max);
    const auto width = mode ? integer(QStringLiteral("width"), 1, kMaxPictureSide) : std::nullopt;
    const auto height = width ? integer(QStringLiteral("height"), 1, kMaxPictureSide) : std::nullopt;
    if (!height)
        return false;
    // Nothing is stored until all three values have passed; a file without a render element keeps
    // the defaults of ProgramContent.
    _content.renderMode = static_cast<int32_t>(*mode);
    _content.renderSize = QSize(static_cast<int>(*width), static_cast<int>(*height));
    return finishElement();
}

// The media files are probed several at a time before they are found one by one.
bool ProjectReader::readResources()
{
    std::vector<Reference> references;
    if (!readChildren(u"resource", [&] { return readResource(references); }))
        return false;
    QStringList mediaFiles;
    for (const Reference& reference : references) {
        if (ProjectFormat::isMediaFileKind(reference.kind) && !reference.path.isEmpty())
            mediaFiles.append(reference.path);
    }
    MediaProbes::probeAll(mediaFiles);
    for (const Reference& reference : references) {
        // The resolver gets the path chosen by mediaPath(), which may differ from the one in the
        // file. What is then checked for existence is the path of the resource it returned, so a
        // library item found elsewhere does not count as missing.
        ComPtr<INLEResource> resource =
            _context->resolve(reference.kind, reference.name, reference.path, reference.identifier);
        if (ProjectFormat::isFileKind(reference.kind))
            noteMissing(resourceText(resource.get(), &INLEResource::GetFilePath));
        _resources[reference.id] = std::move(resource);
    }
    return true;
}

bool ProjectReader::readResource(std::vector<Reference>& references)
{
    const auto id = text(QStringLiteral("id"));
    const auto kind = id ? integer(QStringLiteral("kind"), kInt32Min, kInt32Max) : std::nullopt;
    const auto name = kind ? text(QStringLiteral("name")) : std::nullopt;
    const auto path = name ? text(QStringLiteral("path")) : std::nullopt;
    const auto identifier = path ? text(QStringLiteral("identifier")) : std::nullopt;
    if (!identifier)
        return false;
    // Ids are unique over the whole file, even across several resources elements, because
    // _resources is never emptied between them.
    if (id->isEmpty() || _resources.count(*id))
        return fail(QStringLiteral("a resource without an identifier of its own"));

    const bool mediaFile = ProjectFormat::isMediaFileKind(*kind);
    const QString usedPath =
        mediaFile ? mediaPath(*path, ProjectFormat::textAttribute(_xml.attributes(), QStringLiteral("relative-path")))
                  : *path;
    // The null entry reserves the id at once, so a second resource with the same id is refused
    // while the list is still being read. readResources() puts the resolved resource in its place.
    _resources[*id] = nullptr;  // found once every resource is read
    references.push_back({*id, static_cast<int32_t>(*kind), *name, usedPath, *identifier});
    return finishElement();
}

void ProjectReader::noteMissing(const QString& path)
{
    if (!path.isEmpty() && !QFileInfo::exists(path) && !_missingFiles.contains(path))
        _missingFiles.append(path);
}

void ProjectReader::relinkMask(QVariantMap& settings)
{
    const QString key = QLatin1String(kPipMaskKey);
    if (const std::optional<QVariantMap> relinked = PipSettings::withLibraryPicture(settings.value(key), *_context))
        settings.insert(key, *relinked);
    // Read again after the possible replacement, so the picture checked is the one the clip will
    // show.
    if (const std::optional<PipSettings::Mask> mask = PipSettings::readMask(settings.value(key)))
        noteMissing(mask->image);
}

void ProjectReader::relinkFaceOff(QVariantMap& settings)
{
    const QString key = QLatin1String(kFaceOffKey);
    if (!settings.contains(key))
        return;
    const ClipSettings::FaceOff saved = ClipSettings::faceOffOf(settings);
    const std::optional<ClipSettings::FaceOff> installed = FaceOffPictures::withInstalledPicture(saved);
    // The setting is rewritten only when the picture differs, which leaves an up-to-date one
    // exactly as it was read.
    if (installed && *installed != saved)
        settings.insert(key, ClipSettings::faceOffSetting(*installed));
    // A picture without an installed counterpart matters only when the style shows it; with
    // another style its absence goes unlisted.
    if (!installed && saved.style == ClipSettings::kFaceOffPicture)
        noteMissing(saved.imagePath);
}

QString ProjectReader::mediaPath(const QString& path, const std::optional<QString>& relative) const
{
    if (path.isEmpty() || QFileInfo::exists(path) || !relative || relative->isEmpty() || _folder.isEmpty())
        return path;
    // With the folder /home/me/Trip/projects and the relative path ../media/beach.mov this gives
    // /home/me/Trip/media/beach.mov. When nothing is there either, the absolute path is returned
    // unchanged, so that is the one reported as missing.
    const QString moved = QDir::cleanPath(QDir(_folder).filePath(*relative));
    return QFileInfo::exists(moved) ? moved : path;
}

bool ProjectReader::readGroup(std::map<QString, bool>& seenGroups)
{
    const QString name = _xml.attributes().value(QStringLiteral("group")).toString();
    if (name != u"video" && name != u"audio")
        return fail(QStringLiteral("a track group that is neither video nor audio"));
    // The lookup adds a false entry for a name not seen before, so the first occurrence passes.
    if (seenGroups[name])
        return fail(QStringLiteral("the %1 track group appears twice").arg(name));
    seenGroups[name] = true;
    std::vector<ComPtr<Track>> tracks;
    if (!readChildren(u"track", [&] { return readTrack(tracks); }))
        return false;
    // The limit holds for each group by itself and is checked before the group replaces the empty
    // one made in the constructor.
    const auto pipTracks = std::count_if(tracks.begin(), tracks.end(), [](const ComPtr<Track>& track) {
        int32_t kind = -1;
        return track->GetKind(&kind) == NLE_OK && kind == NLE_TRACK_PIP;
    });
    if (pipTracks > kMaxPipTracks)
        return fail(QStringLiteral("%1 picture-in-picture tracks, at most %2").arg(pipTracks).arg(kMaxPipTracks));
    (name == u"video" ? _content.videoGroup : _content.audioGroup) = makeCom<TrackGroup>(_context, std::move(tracks));
    return true;
}

bool ProjectReader::readTrack(std::vector<ComPtr<Track>>& tracks)
{
    const auto kind = integer(QStringLiteral("kind"), NLE_TRACK_VIDEO, NLE_TRACK_PIP);
    const auto level = kind ? integer(QStringLiteral("level"), kInt32Min, kInt32Max) : std::nullopt;
    const auto width = level ? integer(QStringLiteral("thumbnail-width"), 1, kMaxThumbnailSide) : std::nullopt;
    const auto height = width ? integer(QStringLiteral("thumbnail-height"), 1, kMaxThumbnailSide) : std::nullopt;
    if (!height)
        return false;
    const NLETrackDescriptor descriptor{static_cast<int32_t>(*kind), static_cast<int32_t>(*level),
                                        static_cast<int32_t>(*width), static_cast<int32_t>(*height)};
    std::vector<TrackEntry> entries;
    if (!readChildren(u"clip", [&] { return readClip(entries); }))
        return false;
    // A track's switch is a viewing state, not part of the project: every track opens on.
    tracks.push_back(makeCom<Track>(_context, descriptor, true, std::move(entries)));
    return true;
}

bool ProjectReader::readClip(std::vector<TrackEntry>& entries)
{
    ClipData clip;
    // The attribute is optional: without it the clip has no resource. An id that is given but not
    // listed refuses the file, also when its resource only comes later in the document.
    if (_xml.attributes().hasAttribute(QStringLiteral("resource"))) {
        const auto found = _resources.find(_xml.attributes().value(QStringLiteral("resource")).toString());
        if (found == _resources.end())
            return fail(QStringLiteral("a clip refers to a resource the file does not list"));
        clip.resource = found->second;
    }
    const auto kind = integer(QStringLiteral("kind"), NLE_CLIP_VIDEO, NLE_CLIP_PIP_IMAGE);
    const auto position = kind ? integer(QStringLiteral("position"), 0, kMaxTime) : std::nullopt;
    const auto start = position ? integer(QStringLiteral("source-start"), 0, kMaxTime) : std::nullopt;
    const auto end = start ? integer(QStringLiteral("source-end"), 0, kMaxTime) : std::nullopt;
    const auto original = end ? integer(QStringLiteral("original-duration"), 0, kMaxTime) : std::nullopt;
    const auto width = original ? integer(QStringLiteral("thumbnail-width"), 1, kMaxThumbnailSide) : std::nullopt;
    const auto height = width ? integer(QStringLiteral("thumbnail-height"), 1, kMaxThumbnailSide) : std::nullopt;
    if (!height)
        return false;
    // Equal start and end pass, so a clip may use an empty stretch of its source.
    if (*end < *start)
        return fail(
            QStringLiteral("a clip whose source ends at %1 ms, before it starts at %2 ms").arg(*end).arg(*start));
    bool speedOk = false;
    const double speed = _xml.attributes().value(QStringLiteral("speed")).toDouble(&speedOk);
    // Zero, negative and non-finite speeds are refused here, so that the clamp below only ever
    // moves a real, positive speed into range.
    if (!speedOk || !std::isfinite(speed) || speed <= 0)
        return fail(QStringLiteral("a clip without a valid speed"));
    clip.speed = std::clamp(speed, ClipSettings::kMinSpeed, ClipSettings::kMaxSpeed);
    if (clip.speed != speed)
        _repairs.append(
            QStringLiteral("line %1: a clip's speed %2 became %3").arg(_xml.lineNumber()).arg(speed).arg(clip.speed));
    clip.kind = static_cast<int32_t>(*kind);
    clip.sourceStart = *start;
    clip.sourceEnd = *end;
    clip.originalDuration = *original;
    clip.thumbnailWidth = static_cast<int32_t>(*width);
    clip.thumbnailHeight = static_cast<int32_t>(*height);

    // The settings are children, so this has to follow every attribute read above. A key that
    // appears twice keeps its last value.
    const bool settingsRead = readChildren(u"setting", [&] {
        QString key;
        const auto value = readSetting(true, &key, 0);
        if (value)
            clip.settings.insert(key, *value);
        return value.has_value();
    });
    if (!settingsRead)
        return false;
    // Both change the settings in place and must run before these are moved into the new clip.
    relinkMask(clip.settings);
    relinkFaceOff(clip.settings);
    const auto made = makeCom<Clip>(_context, std::move(clip));
    // The end is worked out from the duration the clip itself reports, not from the source range,
    // and so can be checked only once the clip is made. Times are in milliseconds, 3,600,000 to
    // the hour.
    if (*position + made->duration() > kMaxTime)
        return fail(
            QStringLiteral("a clip that ends after %1 hours, the longest a project lasts").arg(kMaxTime / 3'600'000));
    entries.push_back({made, *position});
    return true;
}

std::optional<QVariant> ProjectReader::readSetting(bool keyed, QString* key, int depth)
{
    // Depth counts from 0 at a clip's own settings. The bound keeps a deeply nested file from
    // using up the call stack, as each level is one more recursive call.
    if (depth >= kMaxSettingDepth) {
        fail(QStringLiteral("settings nested too deep"));
        return std::nullopt;
    }
    // List items are read with keyed false, so a key on one is ignored rather than refused.
    if (keyed) {
        const auto keyText = text(QStringLiteral("key"));
        if (!keyText)
            return std::nullopt;
        *key = *keyText;
    }
    const QString type = _xml.attributes().value(QStringLiteral("type")).toString();
    if (type == u"list" || type == u"map") {
        const bool isMap = type == u"map";
        QVariantList list;
        QVariantMap map;
        const bool childrenRead = readChildren(u"setting", [&] {
            QString childKey;
            const auto child = readSetting(isMap, &childKey, depth + 1);
            if (child && isMap)
                map.insert(childKey, *child);
            else if (child)
                list.append(*child);
            return child.has_value();
        });
        if (!childrenRead)
            return std::nullopt;
        // readChildren() has already brought the reader to this setting's end; a finishElement()
        // here would skip past the end of the parent.
        return isMap ? QVariant(map) : QVariant(list);
    }
    const auto valueText = text(QStringLiteral("value"));
    if (!valueText)
        return std::nullopt;
    const auto value = simpleSetting(type, *valueText);
    if (!value) {
        // The value is cut to 40 characters because a bytes setting can be very long.
        fail(QStringLiteral("a setting of type \"%1\" with the value \"%2\"").arg(type, valueText->left(40)));
        return std::nullopt;
    }
    // A simple setting's child elements, should there be some, are skipped.
    return finishElement() ? value : std::nullopt;
}

std::optional<int64_t> ProjectReader::integer(const QString& name, int64_t minimum, int64_t maximum)
{
    bool ok = false;
    // A missing attribute gives empty text, which does not convert, so it fails just as a
    // malformed number does.
    const qlonglong value = _xml.attributes().value(name).toLongLong(&ok);
    if (!ok || value < minimum || value > maximum) {
        fail(QStringLiteral("the attribute \"%1\" is missing or out of range").arg(name));
        return std::nullopt;
    }
    return value;
}

std::optional<QString> ProjectReader::text(const QString& name)
{
    // Absence counts as a failure here. An optional attribute, such as relative-path, has to be
    // asked for through textAttribute() directly.
    auto value = ProjectFormat::textAttribute(_xml.attributes(), name);
    if (!value)
        fail(QStringLiteral("the attribute \"%1\" is missing or damaged").arg(name));
    return value;
}

}  // namespace engine
