// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/program/ProgramContent.h"

#include <QStringList>
#include <QXmlStreamReader>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QIODevice;

namespace engine {

class EngineContext;

// Reads a project file (format: ProjectFormat.h) into a new program content made for
// `context`, re-creating the clips' resources through the context's resolver. Nothing is
// taken over until the whole file has been read without fault, and reading changes nothing
// of the context (not even its revision). The engine's ranges hold for what is read: damage
// to the structure (a clip whose source ends before it starts, a clip that ends after
// kMaxTime, more picture-in-picture tracks than the engine keeps) refuses the file; a value merely out of range (a
// speed) is clamped and listed in repairs().
class ProjectReader {
public:
    explicit ProjectReader(std::shared_ptr<EngineContext> context);

    // Reads the whole file. `folder` is the folder it is read from: a media file stored with a
    // relative path is looked for there when its absolute path does not exist.
    bool read(QIODevice& device, const QString& folder);
    // Reads only as far as the end of the properties (all of them: properties()); what follows
    // is not looked at.
    bool readHeader(QIODevice& device);
    const std::map<std::wstring, int32_t>& properties() const { return _content.properties; }

    // After a failed read: the engine result (NLE_FORMAT_ERROR or NLE_VERSION_ERROR) and what
    // was wrong, with the line.
    int32_t result() const { return _result; }
    QString errorString() const { return _error; }

    // After a successful read: the content, and the files it refers to that are not found,
    // each once: media files, files of the library (by the path saved when the running
    // installation's library does not have them either), library masks' pictures and the
    // face-off pictures shown (the same).
    ProgramContent takeContent() { return std::move(_content); }
    QStringList missingFiles() const { return _missingFiles; }
    // What was brought into the engine's ranges while reading (a clip's speed), one line each.
    QStringList repairs() const { return _repairs; }

private:
    bool fail(const QString& message, int32_t result = NLE_FORMAT_ERROR);
    // Calls `readOne` for each child element named `name` (which must leave the reader at
    // the child's end) and skips the others; false when `readOne` fails or the XML is damaged.
    bool readChildren(QStringView name, const std::function<bool()>& readOne);
    // Moves to the end of the current element; false when the XML is damaged.
    bool finishElement();
    // Reads the root element's start and checks the format version.
    bool readRoot();
    bool readDocument();
    bool readProperties();
    bool readRender();
    // A resource as the file names it, found once all are read.
    struct Reference {
        QString id;
        int32_t kind;
        QString name;
        QString path;
        QString identifier;
    };
    bool readResources();
    bool readResource(std::vector<Reference>& references);
    bool readGroup(std::map<QString, bool>& seenGroups);
    bool readTrack(std::vector<ComPtr<Track>>& tracks);
    bool readClip(std::vector<TrackEntry>& entries);
    std::optional<QVariant> readSetting(bool keyed, QString* key, int depth);
    // Lists `path` with the missing files unless it exists or is empty.
    void noteMissing(const QString& path);
    // A picture-in-picture clip's library mask shows the picture the running installation's
    // library has for it; its picture is listed when missing.
    void relinkMask(QVariantMap& settings);
    // A video or image clip's face-off shows the running installation's picture of the
    // program's (FaceOffPictures.h); the picture is listed when it is shown and missing.
    void relinkFaceOff(QVariantMap& settings);

    std::optional<int64_t> integer(const QString& name, int64_t minimum, int64_t maximum);
    std::optional<QString> text(const QString& name);

    // The path a media resource is used from: `path`, or the file at `relative` below the
    // folder read from when only that one exists.
    QString mediaPath(const QString& path, const std::optional<QString>& relative) const;

    const std::shared_ptr<EngineContext> _context;
    QString _folder;
    QXmlStreamReader _xml;
    ProgramContent _content;
    std::map<QString, ComPtr<INLEResource>> _resources;
    QStringList _missingFiles;
    QStringList _repairs;
    int32_t _result = NLE_OK;
    QString _error;
};

}  // namespace engine
