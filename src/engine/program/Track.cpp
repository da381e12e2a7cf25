// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/program/Track.h"

#include "engine/program/EngineContext.h"
#include "engine/program/EngineLimits.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

// Keeps a track's clips in a vector sorted by position, with a map from clip to position beside
// it, and both must change together under the context's lock. Edits go through clipsChanged(),
// which moves the revisions and logs the time from which the track differs. Readers use that log
// to learn how much of an earlier result still holds, and end() uses the content revision to know
// when its cached value is stale.
constexpr size_t kKeptChangeStarts = 256;

bool startsBefore(int64_t position, const TrackEntry& entry)
{
    return position < entry.position;
}

}  // namespace

Track::Track(std::shared_ptr<EngineContext> context, const NLETrackDescriptor& descriptor)
    : _context(std::move(context)), _descriptor(descriptor)
{
}

Track::Track(std::shared_ptr<EngineContext> context, const NLETrackDescriptor& descriptor, bool enabled,
             std::vector<TrackEntry> entries)
    : _context(std::move(context)), _descriptor(descriptor), _enabled(enabled), _entries(std::move(entries))
{
    // A stable sort keeps clips with equal positions in the order they were passed in.
    std::stable_sort(_entries.begin(), _entries.end(),
                     [](const TrackEntry& a, const TrackEntry& b) { return a.position < b.position; });
    // Each entry needs a non-null clip that appears only once, since the map holds a single
    // position per clip.
    for (const TrackEntry& entry : _entries) {
        _positions.emplace(entry.clip.get(), entry.position);
        entry.clip->placedOn(this);
    }
}

Track::~Track()
{
    // Clips can outlive the track, so each is told that it is no longer on it.
    std::lock_guard guard(_context->mutex());
    for (const TrackEntry& entry : _entries)
        entry.clip->takenOff(this);
}

bool Track::isValidKind(int32_t kind)
{
    return kind >= NLE_TRACK_VIDEO && kind <= NLE_TRACK_PIP;
}

Clip* Track::engineClip(IClip* clip, const EngineContext* context)
{
    // The cast yields null for a null pointer or a foreign implementation, so both are refused
    // along with clips of another context.
    auto* own = dynamic_cast<Clip*>(clip);
    return own && own->context().get() == context ? own : nullptr;
}

NLETrackDescriptor Track::descriptor() const
{
    return _descriptor;
}

bool Track::isEnabled() const
{
    std::lock_guard guard(_context->mutex());
    return _enabled;
}

std::vector<TrackEntry> Track::entries() const
{
    std::lock_guard guard(_context->mutex());
    return _entries;
}

int64_t Track::end() const
{
    std::lock_guard guard(_context->mutex());
    // An empty optional never equals a revision, so the first call computes the end even at
    // revision 0.
    if (_endRevision == _contentRevision)
        return _end;
    int64_t result = 0;
    // Every entry is checked because the last clip to start need not end last: one at 0 lasting
    // 100 outlasts one at 50 lasting 10.
    for (const TrackEntry& entry : _entries)
        result = std::max(result, entry.position + entry.clip->duration());
    _end = result;
    _endRevision = _contentRevision;
    return result;
}

std::vector<TrackEntry>::iterator Track::find(IClip* clip)
{
    // A layout places clips in track order: look beside the clip found last first.
    const size_t from = _lastFound > 2 ? _lastFound - 2 : 0;
    // With the last hit at index 10 this tries 8 to 13. The hint may be stale after a removal;
    // that costs only the slower search below, since the clip itself is compared.
    for (size_t i = from; i < std::min(_entries.size(), _lastFound + 4); ++i) {
        if (_entries[i].clip.get() == clip) {
            _lastFound = i;
            return _entries.begin() + static_cast<std::ptrdiff_t>(i);
        }
    }
    // Only this track's own clips are in the index, so a clip of another kind or engine is
    // simply not found.
    const auto known = _positions.find(clip);
    if (known == _positions.end())
        return _entries.end();
    const int64_t position = known->second;
    // Finds the first entry at the recorded position, then steps through those sharing it. This
    // works only while the map and the entries agree.
    auto it = std::lower_bound(_entries.begin(), _entries.end(), position,
                               [](const TrackEntry& entry, int64_t at) { return entry.position < at; });
    for (; it != _entries.end() && it->position == position; ++it) {
        if (it->clip.get() == clip) {
            _lastFound = static_cast<size_t>(it - _entries.begin());
            return it;
        }
    }
    return _entries.end();
}

void Track::insertSorted(TrackEntry entry)
{
    _positions[entry.clip.get()] = entry.position;
    // The upper bound lands behind entries of equal position, so the newest clip comes last among
    // them.
    const auto at = std::upper_bound(_entries.begin(), _entries.end(), entry.position, startsBefore);
    _entries.insert(at, std::move(entry));
}

int32_t Track::GetKind(int32_t* kind)
{
    if (!kind)
        return NLE_INVALID_ARG;
    *kind = _descriptor.kind;
    return NLE_OK;
}

int32_t Track::GetLevel(int32_t* level)
{
    if (!level)
        return NLE_INVALID_ARG;
    *level = _descriptor.level;
    return NLE_OK;
}

int32_t Track::GetClipCount(int32_t* count)
{
    if (!count)
        return NLE_INVALID_ARG;
    std::lock_guard guard(_context->mutex());
    *count = static_cast<int32_t>(_entries.size());
    return NLE_OK;
}

int32_t Track::GetClip(int32_t index, IClip** clip)
{
    if (!clip)
        return NLE_INVALID_ARG;
    *clip = nullptr;
    std::lock_guard guard(_context->mutex());
    if (index < 0 || index >= static_cast<int32_t>(_entries.size()))
        return NLE_OUT_OF_RANGE;
    *clip = ComPtr<IClip>(_entries[index].clip).detach();
    return NLE_OK;
}

int32_t Track::AddClip(IClip* clip, int64_t position)
{
    Clip* own = engineClip(clip, _context.get());
    if (!own || !isValidTime(position))
        return NLE_INVALID_ARG;
    std::lock_guard guard(_context->mutex());
    // A clip can be on this track only once, as the map is keyed by clip.
    if (find(clip) != _entries.end())
        return NLE_INVALID_ARG;
    insertSorted({ComPtr<Clip>(own), position});
    own->placedOn(this);
    clipsChanged(position);
    return NLE_OK;
}

int32_t Track::RemoveClip(IClip* clip)
{
    std::lock_guard guard(_context->mutex());
    const auto it = find(clip);
    if (it == _entries.end())
        return NLE_NOT_FOUND;
    // The position is read and the clip detached before the erase, which invalidates the iterator
    // and drops the track's reference.
    const int64_t position = it->position;
    _positions.erase(it->clip.get());
    it->clip->takenOff(this);
    _entries.erase(it);
    clipsChanged(position);
    return NLE_OK;
}

int32_t Track::SetClipPosition(IClip* clip, int64_t position)
{
    if (!isValidTime(position))
        return NLE_INVALID_ARG;
    std::lock_guard guard(_context->mutex());
    const auto it = find(clip);
    if (it == _entries.end())
        return NLE_NOT_FOUND;
    // The clip goes where taking it out and inserting it by position would put it: after every
    // other clip at or before `position`. Only the entries in between shift.
    if (position == it->position && (it + 1 == _entries.end() || (it + 1)->position > position))
        return NLE_OK;  // already there: nothing changes
    // An equal position counts as later: with A and B both at 10, placing A at 10 again puts it
    // behind B. Both searches leave out the moved entry, so the range they look through is sorted.
    const bool later = position >= it->position;
    const auto to = later ? std::upper_bound(it + 1, _entries.end(), position, startsBefore)
                          : std::upper_bound(_entries.begin(), it, position, startsBefore);
    // Content differs from the earlier of the old and new places, so this is taken before the old
    // position is overwritten.
    const int64_t from = std::min(position, it->position);
    it->position = position;
    // The map is updated before the rotation, after which the iterator refers to a different
    // entry.
    _positions[it->clip.get()] = position;
    // With A0 B10 C20 D30, moving A to 20 rotates it behind C, giving B10 C20 A20 D30. Moving D to
    // 10 instead gives A0 B10 D10 C20.
    if (later)
        std::rotate(it, it + 1, to);
    else
        std::rotate(to, it, it + 1);
    clipsChanged(from);
    return NLE_OK;
}

int32_t Track::GetClipPosition(IClip* clip, int64_t* position)
{
    if (!position)
        return NLE_INVALID_ARG;
    std::lock_guard guard(_context->mutex());
    const auto known = _positions.find(clip);
    if (known == _positions.end())
        return NLE_NOT_FOUND;
    *position = known->second;
    return NLE_OK;
}

int32_t Track::GetClipIndex(IClip* clip, int32_t* index)
{
    if (!index)
        return NLE_INVALID_ARG;
    std::lock_guard guard(_context->mutex());
    const auto it = find(clip);
    if (it == _entries.end())
        return NLE_NOT_FOUND;
    *index = static_cast<int32_t>(it - _entries.begin());
    return NLE_OK;
}

int32_t Track::GetClipsRevision(uint64_t* revision)
{
    if (!revision)
        return NLE_INVALID_ARG;
    std::lock_guard guard(_context->mutex());
    *revision = _clipsRevision;
    return NLE_OK;
}

int32_t Track::GetContentRevision(uint64_t* revision)
{
    if (!revision)
        return NLE_INVALID_ARG;
    std::lock_guard guard(_context->mutex());
    *revision = _contentRevision;
    return NLE_OK;
}

int32_t Track::GetEarliestChangeSince(uint64_t revision, int64_t* time)
{
    if (!time)
        return NLE_INVALID_ARG;
    std::lock_guard guard(_context->mutex());
    // No change is reported as the largest time. Handling it first also keeps the range searched
    // below from being empty.
    if (revision == _contentRevision) {
        *time = INT64_MAX;
        return NLE_OK;
    }
    const uint64_t changes = _contentRevision - revision;
    // A revision from the future, or one older than the log reaches, is answered with 0, meaning
    // anything may have changed. At revision 300, asking about 40 spans 260 changes, more than the
    // 256 kept.
    if (revision > _contentRevision || changes > _changeStarts.size()) {
        *time = 0;
        return NLE_OK;
    }
    *time = *std::min_element(_changeStarts.end() - static_cast<std::ptrdiff_t>(changes), _changeStarts.end());
    return NLE_OK;
}

// Takes no lock, so the caller must hold it. Only the content revision moves, as the set and order
// of clips stay the same; a clip not in the map counts as a change from time 0.
void Track::clipChanged(const IClip* clip)
{
    const auto known = _positions.find(clip);
    contentChanged(known == _positions.end() ? 0 : known->second);
}

void Track::clipsChanged(int64_t from)
{
    ++_clipsRevision;
    contentChanged(from);
    _context->changed();
}

void Track::contentChanged(int64_t from)
{
    // The counter and the log advance together, so the last entry belongs to the current revision
    // and the newest n entries cover the last n changes.
    ++_contentRevision;
    _changeStarts.push_back(from);
    if (_changeStarts.size() > kKeptChangeStarts)
        _changeStarts.pop_front();
}

int32_t Track::SetEnabled(bool enabled)
{
    std::lock_guard guard(_context->mutex());
    // Neither of the track's own revisions moves here; only the context is told, even if the value
    // is the same.
    _enabled = enabled;
    _context->changed();
    return NLE_OK;
}

int32_t Track::GetEnabled(bool* enabled)
{
    if (!enabled)
        return NLE_INVALID_ARG;
    *enabled = isEnabled();
    return NLE_OK;
}

}  // namespace engine
