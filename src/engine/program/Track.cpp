#include "engine/program/Track.h"

#include "engine/program/EngineContext.h"
#include "engine/program/EngineLimits.h"

#include <algorithm>

namespace engine {

Track::Track(std::shared_ptr<EngineContext> context, const NLETrackDescriptor& descriptor)
    : _context(std::move(context)), _descriptor(descriptor)
{
}

Track::Track(std::shared_ptr<EngineContext> context, const NLETrackDescriptor& descriptor, bool enabled,
             std::vector<TrackEntry> entries)
    : _context(std::move(context)), _descriptor(descriptor), _enabled(enabled), _entries(std::move(entries))
{
    std::stable_sort(_entries.begin(), _entries.end(),
                     [](const TrackEntry& a, const TrackEntry& b) { return a.position < b.position; });
}

bool Track::isValidKind(int32_t kind)
{
    return kind >= NLE_TRACK_VIDEO && kind <= NLE_TRACK_PIP;
}

Clip* Track::engineClip(IClip* clip, const EngineContext* context)
{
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
    int64_t result = 0;
    for (const TrackEntry& entry : _entries)
        result = std::max(result, entry.position + entry.clip->duration());
    return result;
}

std::vector<TrackEntry>::iterator Track::find(IClip* clip)
{
    Clip* own = engineClip(clip, _context.get());
    return std::find_if(_entries.begin(), _entries.end(),
                        [own](const TrackEntry& entry) { return own && entry.clip.get() == own; });
}

void Track::insertSorted(TrackEntry entry)
{
    const auto at = std::upper_bound(
        _entries.begin(), _entries.end(), entry.position,
        [](int64_t position, const TrackEntry& other) { return position < other.position; });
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
    if (find(clip) != _entries.end())
        return NLE_INVALID_ARG;
    insertSorted({ComPtr<Clip>(own), position});
    _context->changed();
    return NLE_OK;
}

int32_t Track::RemoveClip(IClip* clip)
{
    std::lock_guard guard(_context->mutex());
    const auto it = find(clip);
    if (it == _entries.end())
        return NLE_NOT_FOUND;
    _entries.erase(it);
    _context->changed();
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
    TrackEntry entry = std::move(*it);
    _entries.erase(it);
    entry.position = position;
    insertSorted(std::move(entry));
    _context->changed();
    return NLE_OK;
}

int32_t Track::GetClipPosition(IClip* clip, int64_t* position)
{
    if (!position)
        return NLE_INVALID_ARG;
    std::lock_guard guard(_context->mutex());
    const auto it = find(clip);
    if (it == _entries.end())
        return NLE_NOT_FOUND;
    *position = it->position;
    return NLE_OK;
}

int32_t Track::SetEnabled(bool enabled)
{
    std::lock_guard guard(_context->mutex());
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
