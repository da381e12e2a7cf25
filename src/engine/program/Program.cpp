// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/program/Program.h"

#include "engine/program/EngineContext.h"
#include "engine/program/Clip.h"
#include "engine/program/ClipRenderKeys.h"
#include "engine/program/EngineLimits.h"
#include "engine/program/MediaResource.h"
#include "engine/program/PipSettings.h"
#include "engine/program/Track.h"
#include "engine/interfaces/INLEResourceResolver.h"
#include "engine/library/ResourceText.h"
#include "engine/EngineSetup.h"
#include "engine/program/ProjectReader.h"
#include "engine/program/ProjectWriter.h"
#include "engine/com/WideString.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtDebug>

#include <sys/statvfs.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Whether the file system of `target` has room for `bytes` more (asked of the file system
// itself: the mount table may not list it).
bool roomFor(const QString& target, qint64 bytes)
{
    struct statvfs info {};
    // Asks about the containing directory, as the target itself may not exist yet. If the question
    // fails, the answer is true, so Save reports a general file error and does not claim a full
    // disk.
    if (::statvfs(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), &info) != 0)
        return true;
    // f_bavail counts the blocks open to unprivileged users in units of f_frsize: 256 blocks of
    // 4096 bytes leave room for 1048576 bytes. Both factors are widened first so that the product
    // is computed in 64 bits.
    return static_cast<qint64>(info.f_bavail) * static_cast<qint64>(info.f_frsize) >= bytes;
}

// Where a file saved to `target` will live: the document path once one is set (a save may
// write elsewhere first and move the file into place), else `target` itself.
QString placeOfSavedFile(const QString& target)
{
    const QString document = EngineSetup::documentPath();
    return document.isEmpty() ? target : document;
}

}  // namespace

// Both groups exist from the start, which timelineDuration relies on when it calls end() without a
// null check. They share the context, and with it the mutex that guards _content.
Program::Program(std::shared_ptr<EngineContext> context) : _context(std::move(context))
{
    _content.videoGroup = makeCom<TrackGroup>(_context);
    _content.audioGroup = makeCom<TrackGroup>(_context);
}

// Lets a caller hold the engine's mutex over several calls and see one consistent state. The mutex
// is recursive, so the getters here can lock it again on the same thread.
std::unique_lock<std::recursive_mutex> Program::lock() const
{
    return std::unique_lock(_context->mutex());
}

uint64_t Program::revision() const
{
    return _context->revision();
}

// Copies the counted pointer under the lock, because Load replaces the whole content. A caller
// that keeps the group across a load still holds the old one.
ComPtr<TrackGroup> Program::videoGroup() const
{
    std::lock_guard guard(_context->mutex());
    return _content.videoGroup;
}

ComPtr<TrackGroup> Program::audioGroup() const
{
    std::lock_guard guard(_context->mutex());
    return _content.audioGroup;
}

QSize Program::renderSize() const
{
    std::lock_guard guard(_context->mutex());
    return _content.renderSize;
}

int64_t Program::timelineDuration(StreamKind kind) const
{
    std::lock_guard guard(_context->mutex());
    return (kind == StreamKind::Video ? _content.videoGroup : _content.audioGroup)->end();
}

int32_t Program::GetVideoTrackGroup(ITrackGroup** group)
{
    return handOut(videoGroup(), group);
}

int32_t Program::GetAudioTrackGroup(ITrackGroup** group)
{
    return handOut(audioGroup(), group);
}

int32_t Program::GetVideoStream(IMediaStream** stream)
{
    // Each call makes a new stream with its own position. The stream holds a counted reference to
    // the program, so the program stays alive as long as the stream does.
    return handOut(MediaStream::forTimeline(ComPtr<Program>(this), StreamKind::Video), stream);
}

int32_t Program::GetAudioStream(IMediaStream** stream)
{
    return handOut(MediaStream::forTimeline(ComPtr<Program>(this), StreamKind::Audio), stream);
}

int32_t Program::SetRenderSize(int32_t width, int32_t height)
{
    if (!isValidPictureSize(width, height))
        return NLE_INVALID_ARG;
    // The new size and the change notice share one lock, so no other thread that takes the mutex
    // sees one without the other.
    std::lock_guard guard(_context->mutex());
    _content.renderSize = QSize(width, height);
    _context->changed();
    return NLE_OK;
}

int32_t Program::SetIntProperty(const wchar_t* name, int32_t value)
{
    if (!name || !*name)
        return NLE_INVALID_ARG;
    std::lock_guard guard(_context->mutex());
    _content.properties[name] = value;
    _context->changed();
    return NLE_OK;
}

int32_t Program::GetIntProperty(const wchar_t* name, int32_t* value)
{
    if (!name || !value)
        return NLE_INVALID_ARG;
    std::lock_guard guard(_context->mutex());
    // find() is used because operator[] would add an entry for an unknown name. The caller then
    // gets 0 together with NLE_NOT_FOUND, which tells it apart from a stored 0.
    const auto it = _content.properties.find(name);
    *value = it == _content.properties.end() ? 0 : it->second;
    return it == _content.properties.end() ? NLE_NOT_FOUND : NLE_OK;
}

int32_t Program::Save(const wchar_t* path)
{
    const QString target = stringWithWCharString(path);
    if (target.isEmpty())
        return NLE_INVALID_ARG;
    QByteArray document;
    // The document is built completely in memory before the target is opened, so a failed or
    // oversized write leaves an existing file alone. The place handed over is the final one, not
    // necessarily `target`.
    if (const int32_t written = write(placeOfSavedFile(target), &document); written != NLE_OK)
        return written;
    // QSaveFile writes to a temporary file and puts it in place of the target only on commit(), so
    // a failure on the way keeps the previous project.
    QSaveFile file(target);
    // Unbuffered, so that a short write (a full disk) is seen before the old file is replaced.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(document) != document.size()
        || !file.commit()) {
        qWarning().noquote() << "Cannot save the project to" << target << ":" << file.errorString();
        return roomFor(target, document.size()) ? NLE_FILE_ERROR : NLE_DISK_FULL;
    }
    return NLE_OK;
}

int32_t Program::SaveToBytes(QByteArray* document)
{
    if (!document)
        return NLE_INVALID_ARG;
    // Without a document path the place is empty, and write() then passes the writer an empty
    // folder.
    return write(EngineSetup::documentPath(), document);
}

int32_t Program::write(const QString& place, QByteArray* document) const
{
    {
        // The lock covers only the writer's pass over _content; the checks below work on the
        // caller's own bytes. An empty place stays an empty string, because QFileInfo would turn
        // it into a path based on the working directory.
        std::lock_guard guard(_context->mutex());
        *document = ProjectWriter::write(_content, place.isEmpty() ? QString() : QFileInfo(place).absolutePath());
    }
    if (document->isEmpty())
        return NLE_FAIL;
    // Saving applies the limit so that a project too large to load is never written over a good
    // one. The bytes are cleared so that the caller is not left with a document that was refused.
    if (document->size() > kMaxProjectFileBytes) {
        qWarning().noquote() << "The project file would hold" << document->size() << "bytes, more than a load reads";
        document->clear();
        return NLE_TOO_LARGE;
    }
    return NLE_OK;
}

int32_t Program::Load(const wchar_t* path)
{
    const QString source = stringWithWCharString(path);
    if (source.isEmpty())
        return NLE_INVALID_ARG;
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Cannot open the project" << source << ":" << file.errorString();
        return NLE_FILE_ERROR;
    }
    // Taken before reading starts, so that a resolver installed at any moment during the read
    // shows up as a difference afterwards.
    const uint64_t resolverBefore = _context->resolverGeneration();
    ProjectReader reader(_context);
    // Reads into the reader without taking the lock here, so a failure returns with the current
    // content untouched.
    if (!reader.read(file, QFileInfo(source).absolutePath())) {
        qWarning().noquote() << "Cannot read the project" << source << ":" << reader.errorString();
        return reader.result();
    }
    for (const QString& repair : reader.repairs())
        qWarning().noquote() << "Project" << source << "-" << repair;
    {
        // Swaps the content and announces the change under one lock; other threads see either the
        // old project or the new one.
        std::lock_guard guard(_context->mutex());
        _content = reader.takeContent();
        _context->changed();
    }
    // A resolver that came while the file was read missed the resources read before it.
    if (_context->resolverGeneration() != resolverBefore)
        resolveStandIns();
    // Raised after the new content is in place and outside this function's lock, so a listener
    // that queries the program finds the loaded project.
    for (const QString& missing : reader.missingFiles()) {
        // The event carries only a pointer to the text, so this string has to live until
        // raiseEvent returns.
        const std::wstring widePath = getWCharString(missing);
        _context->raiseEvent(static_cast<IProgram*>(this), NLEEvent{NLE_EVENT_MEDIA_FILE_MISSING, 0, widePath.c_str()});
    }
    return NLE_OK;
}

// Works in three steps: collect clips under the lock, ask the resolver without it, then apply the
// answers under the lock again. Clips may be edited in the middle step, so the last one passes or
// compares what was seen in the first.
void Program::resolveStandIns()
{
    const ComPtr<INLEResourceResolver> resolver = _context->resolver();
    if (!resolver)
        return;
    const QString maskKey = QLatin1String(kPipMaskKey);
    std::vector<std::pair<ComPtr<Clip>, ComPtr<INLEResource>>> waiting;
    std::vector<std::pair<ComPtr<Clip>, QVariant>> masked;
    {
        std::lock_guard guard(_context->mutex());
        for (const ComPtr<TrackGroup>& group : {_content.videoGroup, _content.audioGroup}) {
            for (const ComPtr<Track>& track : group ? group->tracks() : std::vector<ComPtr<Track>>()) {
                for (const TrackEntry& entry : track->entries()) {
                    ComPtr<INLEResource> resource = entry.clip->data().resource;
                    if (dynamic_cast<MediaResource*>(resource.get()))
                        waiting.emplace_back(entry.clip, std::move(resource));
                    if (QVariant mask = entry.clip->setting(maskKey); mask.isValid())
                        masked.emplace_back(entry.clip, std::move(mask));
                }
            }
        }
    }
    // Raw pointers can serve as keys because `waiting` holds a reference to each resource. A
    // resource used by three clips is resolved once, and all three clips get the same answer.
    std::map<INLEResource*, ComPtr<INLEResource>> found;
    for (const auto& [clip, standIn] : waiting) {
        if (found.count(standIn.get()))
            continue;
        int32_t kind = -1;
        standIn->GetKind(&kind);
        // These strings are named variables because the request passes bare pointers to their
        // text, which must stay valid during Resolve.
        const std::wstring path = getWCharString(resourceText(standIn.get(), &INLEResource::GetFilePath));
        const std::wstring identifier = getWCharString(resourceText(standIn.get(), &INLEResource::GetIdentifier));
        const std::wstring name = getWCharString(resourceText(standIn.get(), &INLEResource::GetName));
        ComPtr<INLEResource> resolved;
        if (resolver->Resolve({kind, path.c_str(), identifier.c_str(), name.c_str()}, resolved.put()) != NLE_OK)
            resolved.reset();
        // A failure is stored as null, so that the count() test above also skips resources already
        // tried in vain.
        found[standIn.get()] = resolved;
    }
    // A library mask's picture that another installation saved becomes this library's.
    std::vector<std::tuple<ComPtr<Clip>, QVariant, QVariantMap>> relinked;
    for (auto& [clip, mask] : masked) {
        if (std::optional<QVariantMap> changed = PipSettings::withLibraryPicture(mask, *_context))
            relinked.emplace_back(clip, std::move(mask), std::move(*changed));
    }
    std::lock_guard guard(_context->mutex());
    bool replaced = false;
    // replaceResource stands left of the || on purpose: the other way round, the first success
    // would short-circuit the call for all later clips.
    for (const auto& [clip, standIn] : waiting)
        replaced = clip->replaceResource(standIn.get(), found[standIn.get()]) || replaced;
    for (const auto& [clip, before, after] : relinked) {
        if (clip->setting(maskKey) == before)  // unless an edit came in between
            clip->setSetting(maskKey, after);
    }
    // One notice covers all the replaced resources, and none is sent from here when no clip took a
    // new one.
    if (replaced)
        _context->changed();
}

int32_t Program::GetFileIntProperty(NLEFileProperty property, int32_t* value)
{
    const QString source = stringWithWCharString(property.path);
    const wchar_t* const name = property.name;
    if (source.isEmpty() || !name || !*name || !value)
        return NLE_INVALID_ARG;
    *value = 0;
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return NLE_FILE_ERROR;
    // Reads just the header of the named file through a reader of its own; this program's content
    // is neither used nor changed, so no lock is taken.
    ProjectReader reader(_context);
    if (!reader.readHeader(file))
        return reader.result();
    const auto found = reader.properties().find(name);
    if (found == reader.properties().end())
        return NLE_NOT_FOUND;
    *value = found->second;
    return NLE_OK;
}

}  // namespace engine
