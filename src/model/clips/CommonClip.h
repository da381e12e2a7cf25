// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComObject.h"
#include "model/core/StoredKind.h"
#include "model/project/ProjectChangeHook.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class CommonClip;
class IClip;

using ClipList = QList<std::shared_ptr<CommonClip>>;

// A count of the changes that clips report to the tracks they lie on (CommonTrack::clipChanges()).
using ChangeCount = std::atomic<uint64_t>;

// Clip type numbers (clipType()); the track that makes a clip gives it its type.
enum class ClipType : int {
    Video = 0,   // main track, from a video file
    Audio = 1,   // audio track, and the linked sound of a video clip
    Record = 2,  // recorded voice
    Music = 3,
    Image = 4,  // main track, a still picture
    Effect = 5,
    Title = 6,
    PIPVideo = 7,  // picture-in-picture clip of a video resource
    PIPImage = 8,  // any other picture-in-picture clip
};
constexpr ClipType lastKind(ClipType /*kind*/)
{
    return ClipType::PIPImage;
}

// The shortest clip, one frame.
inline constexpr int64_t kMinClipDuration = 40;
// The longest image clip, ten hours.
inline constexpr int64_t kMaxImageClipDuration = 36'000'000;

// What a trim changes: the engine clip's source range and the clip's start on the timeline.
struct ClipTimes {
    int64_t sourceStart = 0;
    int64_t sourceEnd = 0;
    int64_t position = 0;
    friend bool operator==(const ClipTimes&, const ClipTimes&) = default;
};

// One clip on one track: a holder of one engine clip (IClip) plus what the engine does not
// keep for the interface (the start on the timeline, the clip type, the focus). Clips live in
// std::shared_ptr (make them with the subclasses' clipWithPointer); undo steps hold them that
// way, so an undo step keeps a removed clip alive. Several wrappers may stand for one engine
// clip: identity is the engine pointer (isSameClip). All times are milliseconds.
//
// Every undoable setter of a clip class follows one pattern, written with undoableSet():
//     void AudioClip::setAudioVolume(int volume)
//     {
//         undoableSet(&AudioClip::setAudioVolume, getAudioVolume(), volume, [&] { /* change the engine */ });
//     }
// Given the value the clip has, it does nothing: no undo step, no change, no change hook (an
// editor that writes back what it showed leaves the project as it was). Otherwise it records
// the same setter with the old value (when the project has an undo manager), makes the change
// and calls the change hook. Setters do not group; callers group.
class CommonClip : public ComObject, public std::enable_shared_from_this<CommonClip> {
public:
    explicit CommonClip(IClip* clip);

    IClip* clipPointerValue() const;
    // Both wrappers stand for the same engine clip (or are the same wrapper).
    bool isSameClip(const CommonClip* other) const;

    // An engine clone in a new wrapper of the same class, with this clip's position and type
    // (not its focus); nullptr when the clip has no engine clip or the clone fails.
    virtual std::shared_ptr<CommonClip> copy() const;
    // copy() of each clip, in order; clips that cannot be copied are left out.
    static ClipList copiesOf(const ClipList& clips);
    // The name of the clip's library resource; empty when it has none.
    QString name() const;
    // The thumbnail: 80 by 60 for video and image clips, the engine's size for picture-in-picture
    // clips, a null image for sound, effect and title clips.
    QImage image() const;
    // Whether image() can ever be more than a null image (not for sound, effect and title clips).
    bool hasImage() const;
    // The clip's own stream for a preview player: under kVideoStreamKey or kAudioStreamKey
    // (by clip type) a ComObject holder of the IMediaStream, kStreamTypeKey 2. Empty for an
    // unknown clip type.
    QVariantMap clipStream() const;

    // Engine times (no undo, no notice). clipStartTime() is 0 for clips without a source.
    int64_t duration() const;
    int64_t clipStartTime() const;
    void setClipStartTime(int64_t time);
    int64_t clipEndTime() const;
    void setClipEndTime(int64_t time);
    int64_t clipOrignDuration() const;

    int64_t position() const { return _position.load(); }
    // Model only: no undo, no notice, the engine is told by the next layout. A change of the
    // position bumps every watching count.
    virtual void setPosition(int64_t position);
    // A track watches the positions and the selection of the clips on its list: it adds its
    // count when it takes the clip and removes it (one of them, should it have been added
    // twice) when it lets go.
    void watchChanges(const std::shared_ptr<ChangeCount>& count) { _changeWatchers.push_back(count); }
    void unwatchChanges(const ChangeCount* count);
    // Records the old position for undo, then sets it with setPosition(); no notice, no layout.
    void setPositionWithUndoRedo(int64_t position);

    ClipType clipType() const { return _clipType; }
    void setClipType(ClipType type) { _clipType = type; }
    bool focus() const { return _focus; }
    // A change of the focus bumps every watching count.
    void setFocus(bool focus)
    {
        const bool changed = focus != _focus;
        _focus = focus;
        if (changed)
            selectionChanged();
    }
    // How many times the selection of a clip or of its transition changed so far (on the main
    // thread): views given the selection while the count was the same still show it.
    static uint64_t selectionChanges() { return s_selectionChanges; }
    // Whether the transition after this clip is selected; only a video clip has one.
    virtual bool transFocus() const { return false; }

    // Types 0, 1, 2, 3, 7 show a stretch of a media file; 4, 5, 6, 8 have a free length.
    bool isSourceBound() const;
    bool isFreeLength() const;
    // Source milliseconds played per timeline millisecond: the speed of a clip of a media file
    // (trims move its source range by the delta times this), 1 for every other clip.
    double sourceRate() const;

    // How far the edges may move (a positive left delta shortens, a positive right delta
    // lengthens); neighbours are those on the clip's own track.
    int64_t maxLeftTrim() const;
    int64_t minLeftTrim() const;
    int64_t maxRightTrim() const;
    int64_t minRightTrim() const;
    // Move the left or right edge by `delta`, kept inside the bounds above (read once), then
    // re-lay the main track and call the change hook. Undo puts back exactly the source range
    // and position the clip had. An unknown clip type is not trimmed. Answers whether the clip
    // changed: a trim that leaves its times as they are (an edge at its bound, a delta of 0)
    // records and posts nothing.
    virtual bool leftTrimTime(int64_t delta);
    virtual bool rightTrimTime(int64_t delta);

    ClipTimes clipTimes() const;
    // Sets the source range and position (undoable with the current ones), re-lays the main
    // track and calls the change hook: what a trim does, and what its undo replays.
    void setClipTimes(ClipTimes times);

protected:
    // Counts a change of the selection of this clip or of its transition, here and in every
    // watching count.
    void selectionChanged();

    // A new wrapper of this clip's class around `clip`; copy() uses it (see ClipOfClass).
    virtual std::shared_ptr<CommonClip> newWrapper(IClip* clip) const = 0;

    // The times a trim of the left or right edge by `delta` gives (the clip's own when its type
    // is not trimmed).
    ClipTimes leftTrimmedTimes(int64_t delta) const;
    ClipTimes rightTrimmedTimes(int64_t delta) const;

    // Registers `undo` on the project's undo manager (when there is one), tagged with this clip.
    void registerUndo(std::function<void()> undo);

    // The setter pattern: nothing when `newValue` equals `oldValue`; else records `setter` with
    // `oldValue` for undo (replaying it records the inverse again, which gives redo), runs
    // `change`, then calls the change hook.
    template <class Self, class Arg>
    void undoableSet(void (Self::*setter)(Arg), std::decay_t<Arg> oldValue, const std::decay_t<Arg>& newValue,
                     const std::function<void()>& change)
    {
        if (oldValue == newValue)
            return;
        undoableSet(setter, std::move(oldValue), change);
    }
    // The same for a setter that cannot tell its new value before the engine makes it (a library
    // item copied into the clip): always records, changes and calls the change hook.
    template <class Self, class Arg>
    void undoableSet(void (Self::*setter)(Arg), std::decay_t<Arg> oldValue, const std::function<void()>& change)
    {
        static_assert(std::is_base_of_v<CommonClip, Self>);
        auto self = std::static_pointer_cast<Self>(shared_from_this());
        registerUndo([self, setter, oldValue] { ((*self).*setter)(oldValue); });
        change();
        projectFileChangeNotification();
    }

private:
    static inline uint64_t s_selectionChanges = 0;

    void bumpWatchers() const;

    std::atomic<int64_t> _position{0};
    std::vector<std::shared_ptr<ChangeCount>> _changeWatchers;
    ClipType _clipType = ClipType::Video;
    bool _focus = false;
};

// Base of every concrete clip class: gives it clipWithPointer() and makes copy() produce the
// same class.
//     class AudioClip : public ClipOfClass<AudioClip> {
//     public:
//         using ClipOfClass::ClipOfClass;
//     };
template <class Derived>
class ClipOfClass : public CommonClip {
public:
    using CommonClip::CommonClip;

    // A wrapper of `clip`, or nullptr for a null clip.
    static std::shared_ptr<Derived> clipWithPointer(IClip* clip)
    {
        return clip ? std::make_shared<Derived>(clip) : nullptr;
    }

protected:
    std::shared_ptr<CommonClip> newWrapper(IClip* clip) const override { return std::make_shared<Derived>(clip); }
};
