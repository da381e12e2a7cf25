// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

class CommonClip;

// The clip views' thumbnails, kept from one rebuild to the next: a clip's thumbnail comes from
// its media and never changes. Making one (scaling the media's picture) is most of what a
// build of many clips costs, so only a batch of them is made at once: the rest are made later
// on the main thread's event loop, a batch per turn, and the window answers events between
// the batches (opening a project of 1,000 clips would otherwise hold it for most of a
// second). Each later batch calls the `made` function with its clips, for their views to take
// theirs. A clip whose media has no picture (yet: a project's media get theirs after it opens)
// is asked again only when retryMissing() says pictures have come. An entry holds its clip, so
// that no other clip takes its place while it is kept; once the entries outnumber the clips
// shown by far, those of clips the last rebuild did not show are dropped, made or not.
class ClipThumbnails {
public:
    // How many thumbnails are made in one turn of the event loop.
    static constexpr int kBatchSize = 24;
    using Made = std::function<void(const QList<const CommonClip*>& clips)>;

    ClipThumbnails();

    // The clip's thumbnail: made now while this turn's batch has room, else null and made in
    // a later turn.
    QPixmap thumbnailOf(const std::shared_ptr<CommonClip>& clip);
    // The clip's thumbnail when it has been made, null otherwise; asks for nothing.
    QPixmap madeThumbnailOf(const CommonClip* clip) const;
    // The clip's entry, when it has one, counts as asked for by this rebuild.
    void keepUsed(const CommonClip* clip);
    // Called on the main thread after a later batch made thumbnails, with their clips.
    void whenMade(Made made) { _made = std::move(made); }
    // Media have pictures now that had none: the clips that found none are asked again, in
    // batches on later turns of the event loop.
    void retryMissing();
    // Ends a rebuild that showed `shown` clips. When the entries outnumber them by far, the
    // entries not asked for in the rebuild are dropped, once `keepShown` has kept those of the
    // clips it showed without asking (by keepUsed()).
    void dropUnused(qsizetype shown, const std::function<void()>& keepShown);

private:
    // Makes the thumbnail of the entry of `clip`; false when its media has none (yet).
    bool make(const CommonClip* clip);
    // A new turn of the event loop: makes the next batch of waiting thumbnails.
    void makeBatch();

    struct Entry {
        std::shared_ptr<CommonClip> clip;
        QPixmap thumbnail;     // null until made
        uint32_t askedIn = 0;  // the rebuild that last asked for it
        bool missing = false;  // its media had no picture when it was made
    };
    QHash<const CommonClip*, Entry> _entries;
    QList<const CommonClip*> _waiting;  // entries to make, in the order asked
    int _madeThisTurn = 0;
    uint32_t _rebuild = 0;  // counts the rebuilds ended by dropUnused()
    QTimer _nextTurn;
    Made _made;
};
