// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/TimelineSnapshot.h"

#include "engine/interfaces/INLEService.h"
#include "engine/program/Program.h"
#include "engine/render/FrameTime.h"

#include <algorithm>
#include <iterator>

namespace render {
namespace {

// Copies a program's tracks and clips into a snapshot, then answers questions from that copy
// alone. Only of() touches the program: it holds the lock while addGroup() copies the video group
// and then the audio group. The other methods read the copied tracks, so they need no lock.
void addGroup(const engine::TrackGroup& group, bool video, TimelineSnapshot& snapshot)
{
    for (const ComPtr<engine::Track>& track : group.tracks()) {
        const NLETrackDescriptor descriptor = track->descriptor();
        TrackSnapshot copy{video, descriptor.kind, descriptor.level, track->isEnabled(), {}};
        for (const engine::TrackEntry& entry : track->entries())
            copy.clips.push_back({entry.clip->data(), entry.position, entry.clip->duration()});
        // A transition and the clip it mixes into start together, in whichever order the edits
        // left them; one order for both keeps a rebuild's segments comparable with the last.
        std::stable_sort(copy.clips.begin(), copy.clips.end(), [](const ClipSnapshot& a, const ClipSnapshot& b) {
            // With a clip and a transition both at 2000, the clip sorts first. Other ties compare
            // equal, and the stable sort leaves them in track order.
            return a.position < b.position
                   || (a.position == b.position && a.data.kind != NLE_CLIP_TRANSITION
                       && b.data.kind == NLE_CLIP_TRANSITION);
        });
        snapshot.tracks.push_back(std::move(copy));
    }
}

}  // namespace

const TrackSnapshot* TimelineSnapshot::mainTrack() const
{
    // The first match wins, so this depends on addGroup() keeping the group's track order. A
    // disabled main track is still returned.
    const auto found = std::find_if(tracks.begin(), tracks.end(), [](const TrackSnapshot& track) {
        return track.inVideoGroup && track.kind == NLE_TRACK_VIDEO;
    });
    // The pointer refers into tracks, so it is valid only while this snapshot lives and its tracks
    // are not changed.
    return found == tracks.end() ? nullptr : &*found;
}

TimelineSnapshot TimelineSnapshot::of(engine::Program& program)
{
    // Held until the return, so the revision read first belongs to the same state as the tracks
    // copied last.
    const auto guard = program.lock();
    TimelineSnapshot snapshot;
    snapshot.revision = program.revision();
    int32_t projectType = 0;
    program.GetIntProperty(L"ProjectType", &projectType);
    snapshot.projectType = projectType;
    snapshot.length = std::max(program.timelineDuration(engine::StreamKind::Video),
                               program.timelineDuration(engine::StreamKind::Audio));
    addGroup(*program.videoGroup(), true, snapshot);
    addGroup(*program.audioGroup(), false, snapshot);
    return snapshot;
}

std::size_t TimelineSnapshot::clipCount() const
{
    std::size_t count = 0;
    for (const TrackSnapshot& track : tracks)
        count += track.clips.size();
    return count;
}

TimelineSnapshot TimelineSnapshot::around(int64_t frame) const
{
    // The revision and length stay those of the whole timeline, so the revision alone cannot tell
    // this reduced copy from the full one.
    TimelineSnapshot kept{revision, projectType, length, {}};
    for (const TrackSnapshot& track : tracks) {
        TrackSnapshot near{track.inVideoGroup, track.kind, track.level, track.enabled, {}};
        std::copy_if(track.clips.begin(), track.clips.end(), std::back_inserter(near.clips),
                     [frame](const ClipSnapshot& clip) {
                         // For frame 100, this keeps clips that start by frame 101 and end at
                         // frame 99 or later.
                         return framesFromMilliseconds(clip.position) <= frame + 1
                                && framesFromMilliseconds(clip.position + clip.duration) >= frame - 1;
                     });
        // Tracks left without clips are kept too, so track order and indexes match the full
        // snapshot.
        kept.tracks.push_back(std::move(near));
    }
    return kept;
}

}  // namespace render
