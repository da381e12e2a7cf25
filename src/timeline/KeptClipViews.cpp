// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/KeptClipViews.h"

#include "timeline/ClipView.h"
#include "timeline/TrackView.h"

void KeptClipViews::keep(const ClipList& clips, const QList<ClipView*>& views)
{
    _kept.clear();
    _kept.reserve(clips.size());
    for (qsizetype i = 0; i < clips.size() && i < views.size(); ++i)
        _kept.insert(clips.at(i).get(), {clips.at(i), views.at(i)});
}

ClipView* KeptClipViews::take(const CommonClip& clip, const TrackView& row)
{
    const auto found = _kept.find(&clip);
    if (found == _kept.end())
        return nullptr;
    const Kept kept = found.value();
    _kept.erase(found);
    const bool same = kept.clip.lock().get() == &clip;
    return same && kept.view && kept.view->parentWidget() == &row ? kept.view.data() : nullptr;
}

ClipView* KeptClipViews::viewOf(const CommonClip& clip) const
{
    const auto found = _kept.constFind(&clip);
    return found != _kept.cend() && found->clip.lock().get() == &clip ? found->view.data() : nullptr;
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
