// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "engine/interfaces/IProgram.h"
#include "engine/interfaces/ISerialize.h"
#include "engine/program/MediaStream.h"
#include "engine/program/ProgramContent.h"

#include <memory>
#include <mutex>

namespace engine {

class EngineContext;

// The engine's program: the single source of truth for the project. A render thread reads
// it under `lock()` and rebuilds when `revision()` has moved; every method of the program
// and of its groups, tracks and clips takes the same lock.
class Program final : public ComBase<IProgram, ISerialize> {
public:
    explicit Program(std::shared_ptr<EngineContext> context);

    std::unique_lock<std::recursive_mutex> lock() const;
    uint64_t revision() const;
    ComPtr<TrackGroup> videoGroup() const;
    ComPtr<TrackGroup> audioGroup() const;
    QSize renderSize() const;
    // Where the last clip of the group ends: the length of the timeline's stream of `kind`.
    int64_t timelineDuration(StreamKind kind) const;

    int32_t GetVideoTrackGroup(ITrackGroup** group) override;
    int32_t GetAudioTrackGroup(ITrackGroup** group) override;
    int32_t GetVideoStream(IMediaStream** stream) override;
    int32_t GetAudioStream(IMediaStream** stream) override;
    int32_t SetRenderSize(int32_t width, int32_t height) override;
    int32_t SetIntProperty(const wchar_t* name, int32_t value) override;
    int32_t GetIntProperty(const wchar_t* name, int32_t* value) override;

    int32_t Save(const wchar_t* path) override;
    int32_t Load(const wchar_t* path) override;
    int32_t GetFileIntProperty(NLEFileProperty property, int32_t* value) override;
    int32_t SaveToBytes(QByteArray* document) override;

    // Asks the resolver again for every resource that stands in for one it did not know (a
    // project loaded before the resource library had started) and puts what it finds in the
    // clips; the revision moves once when anything changed. Nothing of what a save writes
    // changes, but for a library mask's picture that another installation saved, which
    // becomes this library's. The resolver is asked without the program lock held.
    void resolveStandIns();

private:
    // The project file's bytes with media paths relative to the folder of `place`, or an
    // empty array when it could not be written; NLE_TOO_LARGE past kMaxProjectFileBytes.
    int32_t write(const QString& place, QByteArray* document) const;

    const std::shared_ptr<EngineContext> _context;
    ProgramContent _content;
};

}  // namespace engine
