// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "engine/com/ComPtr.h"
#include "engine/interfaces/IMediaStream.h"
#include "engine/interfaces/INLEResource.h"
#include "engine/interfaces/IStreamInfo.h"

#include <atomic>

namespace engine {

class Clip;
class Program;

enum class StreamKind { Video, Audio };

// An engine stream: the whole timeline's pictures or sound, one clip's, or one resource's.
// It knows what it shows and asks for its length when asked, so it follows every edit; a
// renderer (see StreamRendering.h) reads `program()`, `clip()` or `resource()` and the position.
class MediaStream final : public ComBase<IMediaStream> {
public:
    static ComPtr<MediaStream> forTimeline(ComPtr<Program> program, StreamKind kind);
    static ComPtr<MediaStream> forClip(ComPtr<Clip> clip);
    // A resource's stream; `description`, when given, is what GetStreamInfo answers (a media
    // file's probed stream), else a description of the engine's own format.
    static ComPtr<MediaStream> forResource(ComPtr<INLEResource> resource, StreamKind kind, int64_t duration,
                                           ComPtr<IStreamInfo> description = {});
    ~MediaStream() override;

    StreamKind kind() const { return _kind; }
    const ComPtr<Program>& program() const { return _program; }
    const ComPtr<Clip>& clip() const { return _clip; }
    const ComPtr<INLEResource>& resource() const { return _resource; }
    int64_t position() const { return _position.load(); }
    int64_t duration() const;

    int32_t GetStreamInfo(IStreamInfo** info) override;
    int32_t SetPosition(int64_t position) override;

protected:
    // IVideoFrameSource and IAudioSampleSource, from the installed renderer.
    void* queryTearOff(const GUID& iid) override;

private:
    explicit MediaStream(StreamKind kind);

    const StreamKind _kind;
    ComPtr<Program> _program;
    ComPtr<Clip> _clip;
    ComPtr<INLEResource> _resource;
    int64_t _resourceDuration = 0;
    ComPtr<IStreamInfo> _description;
    std::atomic<int64_t> _position{0};
};

}  // namespace engine
