// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "engine/interfaces/ITrackGroup.h"
#include "engine/program/Track.h"

#include <memory>
#include <vector>

namespace engine {

class EngineContext;

// The engine's track group: tracks in level order, tracks of one level in the order they were
// added. So a track taken out and added back returns to its place, and a saved project lists
// its tracks the same way whatever the history. Every method takes the program lock of its
// context.
class TrackGroup final : public ComBase<ITrackGroup> {
public:
    explicit TrackGroup(std::shared_ptr<EngineContext> context, std::vector<ComPtr<Track>> tracks = {});

    std::vector<ComPtr<Track>> tracks() const;
    // Where the last clip of any track ends.
    int64_t end() const;

    int32_t GetTrackCount(int32_t* count) override;
    int32_t GetTrack(int32_t index, ITrack** track) override;
    int32_t RemoveTrack(ITrack* track) override;
    int32_t AddTrack(ITrack* track) override;

private:
    std::vector<ComPtr<Track>>::iterator find(ITrack* track);

    const std::shared_ptr<EngineContext> _context;
    std::vector<ComPtr<Track>> _tracks;
};

}  // namespace engine
