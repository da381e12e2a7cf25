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
// anew for every clip of the project costs more than the rebuild of an edited row.
void KeptClipViews::keep(const ClipList& clips, const QList<ClipView*>& views)
{
    ++_generation;
    _kept.reserve(clips.size());
    for (qsizetype i = 0; i < clips.size() && i < views.size(); ++i) {
        Kept& kept = _kept[clips.at(i).get()];
        if (kept.view != views.at(i) || !keptFrom(kept.clip, clips.at(i)))
            kept = {clips.at(i), views.at(i)};
        kept.taken = false;
        kept.generation = _generation;
    }
    _kept.removeIf([this](const auto& kept) { return kept.value().generation != _generation; });
}

// A clip at the address of a kept one is that clip while the kept one is alive.
ClipView* KeptClipViews::take(const CommonClip& clip, const TrackView& row)
{
    const auto found = _kept.find(&clip);
    if (found == _kept.end() || found->taken)
        return nullptr;
    found->taken = true;
    ClipView* view = found->view.data();
    return !found->clip.expired() && view && view->parentWidget() == &row ? view : nullptr;
}

ClipView* KeptClipViews::viewOf(const CommonClip& clip) const
{
    const auto found = _kept.constFind(&clip);
    return found != _kept.cend() && !found->taken && !found->clip.expired() ? found->view.data() : nullptr;
}

void KeptClipViews::forget(const ClipView* view)
{
    if (!view)
        return;
    for (auto kept = _kept.begin(); kept != _kept.end(); ++kept) {
        if (kept->view == view) {
            _kept.erase(kept);
            return;
        }
    }
}
