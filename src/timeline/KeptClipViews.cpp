// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/KeptClipViews.h"

#include "timeline/ClipView.h"
#include "timeline/TrackView.h"

namespace {

// Whether `kept` was made from `clip` (the same object, not one at the same address).
bool keptFrom(const std::weak_ptr<CommonClip>& kept, const std::shared_ptr<CommonClip>& clip)
{
    return !kept.owner_before(clip) && !clip.owner_before(kept);
}

}  // namespace

// The entries that stay as they were are left in place: making the clip's and the view's guards
// anew for every clip of a row costs more than setting up the row's edited clips.
void KeptClipViews::keep(const TrackView& row, const ClipList& clips, const QList<ClipView*>& views)
{
    ++_generation;
    Row& kept = _rows[&row];
    kept.reserve(clips.size());
    for (qsizetype i = 0; i < clips.size() && i < views.size(); ++i) {
        Kept& entry = kept[clips.at(i).get()];
        if (entry.view != views.at(i) || !keptFrom(entry.clip, clips.at(i)))
            entry = {clips.at(i), views.at(i)};
        entry.taken = false;
        entry.generation = _generation;
    }
    kept.removeIf([this](const auto& entry) { return entry.value().generation != _generation; });
}

void KeptClipViews::keepRowsOnly(const QList<TrackView*>& rows)
{
    _rows.removeIf([&rows](const auto& row) { return !rows.contains(row.key()); });
}

// A clip at the address of a kept one is that clip while the kept one is alive.
ClipView* KeptClipViews::take(const CommonClip& clip, const TrackView& row)
{
    const auto kept = _rows.find(&row);
    if (kept == _rows.end())
        return nullptr;
    const auto found = kept->find(&clip);
    if (found == kept->end() || found->taken)
        return nullptr;
    found->taken = true;
    ClipView* view = found->view.data();
    return !found->clip.expired() && view && view->parentWidget() == &row ? view : nullptr;
}

ClipView* KeptClipViews::viewOf(const CommonClip& clip) const
{
    for (const Row& kept : _rows) {
        const auto found = kept.constFind(&clip);
        if (found != kept.cend() && !found->taken && !found->clip.expired())
            return found->view.data();
    }
    return nullptr;
}

void KeptClipViews::forget(const ClipView* view)
{
    if (!view)
        return;
    for (Row& kept : _rows) {
        for (auto entry = kept.begin(); entry != kept.end(); ++entry) {
            if (entry->view == view) {
                kept.erase(entry);
                return;
            }
        }
    }
}
