#pragma once

#include "engine/ComPtr.h"
#include "engine/IClip.h"
#include "model/AudioClip.h"
#include "model/CommonClip.h"

// A clip of the main video track: a video clip (type 0) or an image clip (type 4). Beside
// what every clip has it carries the linked sound clip of the same media (on the main track's
// sound track) and the transition into the next clip: an engine clip of kind 2 on the main
// track that overlaps this clip's end, starting at position + duration - its length.
class VideoClip : public ClipOfClass<VideoClip> {
public:
    // A wrapper of `clip` with its linked sound (may be nullptr) and transition (may be null;
    // the wrapper takes its own reference), as the main track builds them.
    explicit VideoClip(IClip* clip, std::shared_ptr<AudioClip> audioClip = nullptr,
                       IClip* transitionClip = nullptr);

    // The base copy plus a copy of the linked sound and an engine clone of the transition.
    std::shared_ptr<CommonClip> copy() const override;

    std::shared_ptr<AudioClip> audioClip() const { return _audioClip; }
    void setAudioClip(std::shared_ptr<AudioClip> audioClip) { _audioClip = std::move(audioClip); }
    // The transition after this clip is selected (not the clip).
    bool transFocus() const { return _transFocus; }
    void setTransFocus(bool focus) { _transFocus = focus; }

    // Moves the linked sound with the clip and re-places the transition (no undo, no notice;
    // setPositionWithUndoRedo() comes here too, so its one undo step moves both back).
    void setPosition(int64_t position) override;

    IClip* getTransitionClip() const { return _transitionClip.get(); }
    bool hasTransition() const { return static_cast<bool>(_transitionClip); }
    // Puts `transition` (or none) on the main track in place of the current one, at
    // position + duration - L (not before 0), L being the current transition's length when
    // there was one, else the new transition's own. A clip that is not on the main track just
    // keeps it; adding the clip places it.
    void setTransitionClip(IClip* transition);
    // Makes this clip's transition an engine clone of `transition` (not placed on a track).
    void copyTransitionClip(IClip* transition);
    // The transition's length, 0 without one.
    int64_t transitionDuration() const;
    // Undoable: records the current length, re-places the transition with `duration`, calls
    // the change hook. Nothing happens without a transition. No clamping here.
    void setTransitionDuration(int64_t duration);
    // Gives the transition `duration` and places it at position + duration() - `duration`.
    void sortTransClipPosition(int64_t duration);
    // The longest transition the editor offers: half of the shorter of this clip and the next
    // one on the track, rounded down to a multiple of 40 ms.
    int64_t maxTransitionDuration() const;

private:
    std::shared_ptr<AudioClip> _audioClip;
    ComPtr<IClip> _transitionClip;
    bool _transFocus = false;
};
