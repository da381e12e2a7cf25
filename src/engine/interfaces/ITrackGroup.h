// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

class ITrack;

inline constexpr GUID IID_ITrackGroup = {0x0c6e2a56, 0xf6b8, 0x4b85, {0x95, 0x28, 0x7c, 0xa4, 0x30, 0xf2, 0xba, 0x23}};

// An ordered list of tracks (the program's video or audio tracks).
class ITrackGroup : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_ITrackGroup; }

    virtual int32_t GetTrackCount(int32_t* count) = 0;
    virtual int32_t GetTrack(int32_t index, ITrack** track) = 0;
    virtual int32_t RemoveTrack(ITrack* track) = 0;
    // Appends the track; a track already in the group is refused.
    virtual int32_t AddTrack(ITrack* track) = 0;

protected:
    ~ITrackGroup() = default;
};
