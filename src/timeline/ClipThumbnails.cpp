// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/ClipThumbnails.h"

#include "model/clips/CommonClip.h"

ClipThumbnails::ClipThumbnails()
{
    _nextTurn.setSingleShot(true);
    _nextTurn.setInterval(0);
    QObject::connect(&_nextTurn, &QTimer::timeout, [this] { makeBatch(); });
}

QPixmap ClipThumbnails::thumbnailOf(const std::shared_ptr<CommonClip>& clip)
{
    const auto found = _entries.find(clip.get());
    if (found != _entries.end()) {
        found->askedIn = _rebuild;
        return found->thumbnail;
    }
    _entries.insert(clip.get(), {clip, {}, _rebuild});
    _nextTurn.start();
    if (_madeThisTurn >= kBatchSize) {
        _waiting.append(clip.get());
        return {};
    }
    ++_madeThisTurn;
    return make(clip.get()) ? _entries.value(clip.get()).thumbnail : QPixmap();
}

QPixmap ClipThumbnails::madeThumbnailOf(const CommonClip* clip) const
{
    const auto found = _entries.constFind(clip);
    return found == _entries.cend() ? QPixmap() : found->thumbnail;
}

void ClipThumbnails::keepUsed(const CommonClip* clip)
{
    const auto found = _entries.find(clip);
    if (found != _entries.end())
        found->askedIn = _rebuild;
}

bool ClipThumbnails::make(const CommonClip* clip)
{
    const auto found = _entries.find(clip);
    if (found == _entries.end() || !found->thumbnail.isNull())
        return false;  // dropped meanwhile, or asked for twice
    found->thumbnail = QPixmap::fromImage(found->clip->image());
    // Only a clip that can have a picture waits for its media's (sound, titles and effects have
    // none: asked again on every arrival they kept the main thread busy while media came in).
    found->missing = found->thumbnail.isNull() && found->clip->hasImage();
    return !found->missing;
}

void ClipThumbnails::retryMissing()
{
    for (auto entry = _entries.begin(); entry != _entries.end(); ++entry) {
        if (entry->missing) {
            entry->missing = false;
            _waiting.append(entry.key());
        }
    }
    if (!_waiting.isEmpty())
        _nextTurn.start();
}

void ClipThumbnails::makeBatch()
{
    _madeThisTurn = 0;
    QList<const CommonClip*> made;
    while (!_waiting.isEmpty() && _madeThisTurn < kBatchSize) {
        ++_madeThisTurn;
        const CommonClip* clip = _waiting.takeFirst();
        if (make(clip))
            made.append(clip);
    }
    if (_waiting.isEmpty())
        _madeThisTurn = 0;  // the next build starts with a whole batch
    else
        _nextTurn.start();
    if (!made.isEmpty() && _made)
        _made(made);
}

// The entries of clips no longer shown are dropped in bulk: asking for each clip of rows an
// edit left alone, on every rebuild, would cost more than the edit's own views.
void ClipThumbnails::dropUnused(qsizetype shown, const std::function<void()>& keepShown)
{
    constexpr qsizetype kKeptBeyondShown = 256;
    if (_entries.size() > shown + kKeptBeyondShown) {
        keepShown();
        _entries.removeIf([this](const auto& entry) { return entry.value().askedIn != _rebuild; });
    }
    ++_rebuild;
}
