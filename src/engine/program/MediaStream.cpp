// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/program/MediaStream.h"

#include "engine/program/Clip.h"
#include "engine/program/EngineLimits.h"
#include "engine/interfaces/INLEService.h"
#include "engine/program/Program.h"
#include "engine/program/StreamInfo.h"
#include "engine/program/StreamRendering.h"

namespace engine {

// Builds stream objects over a timeline, a clip or a resource and answers their length, format and
// position. The factories fill in one source, and duration() asks the program first, then the
// clip, and falls back on the fixed resource length. GetStreamInfo builds its answer from that
// length on each call unless a description was given. The position is atomic, and the picture and
// sound interfaces come from renderStream.
MediaStream::MediaStream(StreamKind kind) : _kind(kind) {}

MediaStream::~MediaStream() = default;

ComPtr<MediaStream> MediaStream::forTimeline(ComPtr<Program> program, StreamKind kind)
{
    auto stream = ComPtr<MediaStream>::adopt(new MediaStream(kind));
    stream->_program = std::move(program);
    return stream;
}

ComPtr<MediaStream> MediaStream::forClip(ComPtr<Clip> clip)
{
    int32_t clipKind = 0;
    clip->GetKind(&clipKind);
    auto stream =
        ComPtr<MediaStream>::adopt(new MediaStream(clipKind == NLE_CLIP_AUDIO ? StreamKind::Audio : StreamKind::Video));
    // The kind has to be read before this move empties `clip`; a kind other than NLE_CLIP_AUDIO
    // counts as video.
    stream->_clip = std::move(clip);
    return stream;
}

ComPtr<MediaStream> MediaStream::forResource(ComPtr<INLEResource> resource, StreamKind kind, int64_t duration,
                                             ComPtr<IStreamInfo> description)
{
    auto stream = ComPtr<MediaStream>::adopt(new MediaStream(kind));
    stream->_resource = std::move(resource);
    stream->_resourceDuration = duration;
    stream->_description = std::move(description);
    return stream;
}

int64_t MediaStream::duration() const
{
    if (_program)
        return _program->timelineDuration(_kind);
    if (_clip)
        return _clip->duration();
    return _resourceDuration;
}

int32_t MediaStream::GetStreamInfo(IStreamInfo** info)
{
    if (_description)
        return handOut(_description, info);
    if (_kind == StreamKind::Audio)
        return handOut(StreamInfo::forAudio(duration()), info);
    // Only a timeline stream knows a render size; clips and resources pass a default QSize, which
    // Qt treats as invalid.
    const QSize size = _program ? _program->renderSize() : QSize();
    return handOut(StreamInfo::forVideo(duration(), size), info);
}

int32_t MediaStream::SetPosition(int64_t position)
{
    if (!isValidTime(position))
        return NLE_INVALID_ARG;
    _position.store(position);
    return NLE_OK;
}

void* MediaStream::queryTearOff(const GUID& iid)
{
    return renderStream(*this, iid);
}

}  // namespace engine
