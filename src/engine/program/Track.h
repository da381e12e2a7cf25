// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/program/Clip.h"
#include "engine/com/ComBase.h"
#include "engine/interfaces/INLEService.h"
#include "engine/interfaces/ITrack.h"

#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

class EngineContext;

// One clip on a track and where it starts.
struct TrackEntry {
    ComPtr<Clip> clip;
    int64_t position = 0;
};

// The engine's track: clips kept in position order (equal positions in the order added or
// last placed). Each clip's position is also kept by identity, so a clip is found by a binary
// search within its position, and placing a clip where it already is costs next to nothing.
// Every method takes the program lock of its context.
class Track final : public ComBase<ITrack> {
public:
    Track(std::shared_ptr<EngineContext> context, const NLETrackDescriptor& descriptor);
    // A track as a project file describes it; the entries are put in position order.
    Track(std::shared_ptr<EngineContext> context, const NLETrackDescriptor& descriptor, bool enabled,
          std::vector<TrackEntry> entries);
    ~Track() override;

    static bool isValidKind(int32_t kind);
    // The engine clip behind `clip` when it belongs to `context`, else nullptr.
    static Clip* engineClip(IClip* clip, const EngineContext* context);

    const std::shared_ptr<EngineContext>& context() const { return _context; }
    NLETrackDescriptor descriptor() const;
    bool isEnabled() const;
    std::vector<TrackEntry> entries() const;
    // Where the last clip ends (0 for an empty track).
    int64_t end() const;

    int32_t GetKind(int32_t* kind) override;
    int32_t GetLevel(int32_t* level) override;
    int32_t GetClipCount(int32_t* count) override;
    int32_t GetClip(int32_t index, IClip** clip) override;
    int32_t AddClip(IClip* clip, int64_t position) override;
    int32_t RemoveClip(IClip* clip) override;
    int32_t SetClipPosition(IClip* clip, int64_t position) override;
    int32_t GetClipPosition(IClip* clip, int64_t* position) override;
    int32_t GetClipIndex(IClip* clip, int32_t* index) override;
    int32_t GetClipsRevision(uint64_t* revision) override;
    int32_t GetContentRevision(uint64_t* revision) override;
    int32_t GetEarliestChangeSince(uint64_t revision, int64_t* time) override;
    int32_t SetEnabled(bool enabled) override;
    int32_t GetEnabled(bool* enabled) override;

    // Moves the content revision: `clip`, on this track, changed (called by the clip).
    void clipChanged(const IClip* clip);

private:
    std::vector<TrackEntry>::iterator find(IClip* clip);
    void insertSorted(TrackEntry entry);
    // Moves this track's clips and content revisions and the context's revision; the change
    // starts at time `from`.
    void clipsChanged(int64_t from);
    // Moves the content revision, noting that the change starts at time `from`.
    void contentChanged(int64_t from);

    const std::shared_ptr<EngineContext> _context;
    const NLETrackDescriptor _descriptor;
    bool _enabled = true;
    std::vector<TrackEntry> _entries;
    std::unordered_map<const IClip*, int64_t> _positions;  // the position of each entry's clip
    size_t _lastFound = 0;                                 // where find() last found a clip
    uint64_t _clipsRevision = 0;
    uint64_t _contentRevision = 0;
    // Where the last changes started: entry i is content revision _contentRevision - size + 1 + i.
    std::deque<int64_t> _changeStarts;
    // end() as of content revision `_endRevision` (none yet while it is null): asked a few
    // times after every edit, it is worked out again only after a change.
    mutable std::optional<uint64_t> _endRevision;
    mutable int64_t _end = 0;
};

}  // namespace engine
