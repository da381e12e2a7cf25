// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/program/TrackGroup.h"

#include "engine/program/EngineContext.h"

#include <algorithm>

namespace engine {
namespace {

// Keeps a group's tracks sorted by level, using this comparison both for the initial sort and for
// later insertions. A track's descriptor is constant, so the order cannot go stale while a track
// is held. Adding or removing a track notifies the context, and the methods share its lock.
bool lowerLevel(const ComPtr<Track>& first, const ComPtr<Track>& second)
{
    return first->descriptor().level < second->descriptor().level;
}

}  // namespace

TrackGroup::TrackGroup(std::shared_ptr<EngineContext> context, std::vector<ComPtr<Track>> tracks)
    : _context(std::move(context)), _tracks(std::move(tracks))
{
    std::stable_sort(_tracks.begin(), _tracks.end(), lowerLevel);
}

std::vector<ComPtr<Track>> TrackGroup::tracks() const
{
    std::lock_guard guard(_context->mutex());
    return _tracks;
}

int64_t TrackGroup::end() const
{
    std::lock_guard guard(_context->mutex());
    int64_t result = 0;
    for (const ComPtr<Track>& track : _tracks)
        result = std::max(result, track->end());
    return result;
}

std::vector<ComPtr<Track>>::iterator TrackGroup::find(ITrack* track)
{
    // A null argument matches nothing, so removing null reports not found.
    return std::find_if(_tracks.begin(), _tracks.end(),
                        [track](const ComPtr<Track>& held) { return track && held.get() == track; });
}

int32_t TrackGroup::GetTrackCount(int32_t* count)
{
    if (!count)
        return NLE_INVALID_ARG;
    std::lock_guard guard(_context->mutex());
    *count = static_cast<int32_t>(_tracks.size());
    return NLE_OK;
}

int32_t TrackGroup::GetTrack(int32_t index, ITrack** track)
{
    if (!track)
        return NLE_INVALID_ARG;
    *track = nullptr;
    std::lock_guard guard(_context->mutex());
    if (index < 0 || index >= static_cast<int32_t>(_tracks.size()))
        return NLE_OUT_OF_RANGE;
    *track = ComPtr<ITrack>(_tracks[index]).detach();
    return NLE_OK;
}

int32_t TrackGroup::RemoveTrack(ITrack* track)
{
    std::lock_guard guard(_context->mutex());
    const auto it = find(track);
    if (it == _tracks.end())
        return NLE_NOT_FOUND;
    // Dropping the last reference runs the track's destructor, which takes the same lock while it
    // is held here.
    _tracks.erase(it);
    _context->changed();
    return NLE_OK;
}

int32_t TrackGroup::AddTrack(ITrack* track)
{
    auto* own = dynamic_cast<Track*>(track);
    // Null, foreign implementations and tracks of another context are all refused, so one lock
    // covers the group and its tracks.
    if (!own || own->context() != _context)
        return NLE_INVALID_ARG;
    std::lock_guard guard(_context->mutex());
    if (find(track) != _tracks.end())
        return NLE_INVALID_ARG;
    ComPtr<Track> added(own);
    // Goes behind tracks of the same level: adding level 2 to levels 1, 2, 3 puts it just before
    // the 3.
    _tracks.insert(std::upper_bound(_tracks.begin(), _tracks.end(), added, lowerLevel), added);
    _context->changed();
    return NLE_OK;
}

}  // namespace engine
