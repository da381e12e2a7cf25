// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

class IClip;
class IEventListener;
class INLEResource;
class INLEResourceResolver;
class IProgram;
class ITrack;

// Engine clip kinds.
enum NLEClipKind : int32_t {
    NLE_CLIP_VIDEO = 0,
    NLE_CLIP_AUDIO = 1,
    NLE_CLIP_TRANSITION = 2,
    NLE_CLIP_IMAGE = 3,
    NLE_CLIP_EFFECT = 4,
    NLE_CLIP_TITLE = 5,
    NLE_CLIP_PIP_VIDEO = 6,
    NLE_CLIP_PIP_IMAGE = 7,
};

// Engine track kinds.
enum NLETrackKind : int32_t {
    NLE_TRACK_VIDEO = 0,  // the main video track
    NLE_TRACK_AUDIO = 1,
    NLE_TRACK_EFFECT = 2,
    NLE_TRACK_TITLE = 3,
    NLE_TRACK_PIP = 4,
};

struct NLEClipDescriptor {
    int32_t kind;            // NLEClipKind
    INLEResource* resource;  // may be null for transitions, effects, titles and images
};

struct NLETrackDescriptor {
    int32_t kind;            // NLETrackKind
    int32_t level;           // stacking order: higher levels lie above lower ones
    int32_t thumbnailWidth;  // thumbnail size of the track's clips (64 by 48 as a rule)
    int32_t thumbnailHeight;
};

inline constexpr GUID IID_INLEService = {0x25d25b1d, 0xcddf, 0x4d70, {0x89, 0xf2, 0x06, 0x54, 0xbd, 0x6b, 0xd5, 0xbf}};

// The editing service: owns the one project (program), makes clips and tracks, and tells the
// registered listeners about engine events. Made by CreateServiceInstance.
class INLEService : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_INLEService; }

    virtual int32_t GetProgram(IProgram** program) = 0;
    // The service keeps a reference to the listener for its whole life; registering the same
    // listener again changes nothing.
    virtual int32_t RegisterEventListener(IEventListener* listener) = 0;
    // A new clip of `descriptor.kind` over `descriptor.resource` (see NLEClipKind), not yet on a
    // track. Media clips (video, audio, picture-in-picture video) need a resource.
    virtual int32_t CreateClip(const NLEClipDescriptor& descriptor, IClip** clip) = 0;
    // A new empty track, not yet in a group.
    virtual int32_t CreateTrack(const NLETrackDescriptor& descriptor, ITrack** track) = 0;
    // The resource library's resolver, used by project loads to re-create the resources of
    // clips; without one a load makes plain media resources from what the file stores, and
    // those are resolved again (the program rebuilt, the file unchanged) when one is set.
    virtual int32_t SetResourceResolver(INLEResourceResolver* resolver) = 0;

protected:
    ~INLEService() = default;
};
