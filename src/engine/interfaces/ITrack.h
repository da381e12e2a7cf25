// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

class IClip;

inline constexpr GUID IID_ITrack = {0x5a7ee5e0, 0x2fb3, 0x4d8f, {0x93, 0xf3, 0x8d, 0xcd, 0x77, 0x7a, 0x75, 0xaa}};

// A track: its kind and level, whether it is enabled, and its clips in position order (clips
// at equal positions keep the order they were added in). Clips may overlap: the model decides
// the layout, and a transition on the main track overlaps the start of the clip after it.
class ITrack : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_ITrack; }

    virtual int32_t GetKind(int32_t* kind) = 0;
    virtual int32_t GetLevel(int32_t* level) = 0;
    virtual int32_t GetClipCount(int32_t* count) = 0;
    virtual int32_t GetClip(int32_t index, IClip** clip) = 0;
    // Places the clip at `position` exactly (not negative); a clip already on this track is refused.
    virtual int32_t AddClip(IClip* clip, int64_t position) = 0;
    virtual int32_t RemoveClip(IClip* clip) = 0;
    virtual int32_t SetClipPosition(IClip* clip, int64_t position) = 0;
    virtual int32_t GetClipPosition(IClip* clip, int64_t* position) = 0;
    // The clip's place in the track's order (NLE_NOT_FOUND when it is not on this track).
    virtual int32_t GetClipIndex(IClip* clip, int32_t* index) = 0;
    // A count that moves whenever a clip is added to, removed from or moved on this track (a
    // call that changes nothing leaves it), so a caller can tell the track is as it left it.
    virtual int32_t GetClipsRevision(uint64_t* revision) = 0;
    // A count that moves with the clips revision and also whenever a clip on this track changes
    // (its times, speed or settings), so a caller can tell that nothing it read from the track
    // or its clips has changed since.
    virtual int32_t GetContentRevision(uint64_t* revision) = 0;
    // The earliest time where the content changed since content revision `revision`: the
    // position of a clip added, removed or changed, or the earlier of a moved clip's two
    // positions. INT64_MAX when nothing changed, 0 when the track no longer knows (it keeps
    // only the last few hundred changes).
    virtual int32_t GetEarliestChangeSince(uint64_t revision, int64_t* time) = 0;
    virtual int32_t SetEnabled(bool enabled) = 0;
    virtual int32_t GetEnabled(bool* enabled) = 0;

protected:
    ~ITrack() = default;
};
