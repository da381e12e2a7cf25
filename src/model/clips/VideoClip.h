// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComPtr.h"
#include "engine/interfaces/IClip.h"
#include "engine/interfaces/IImageClipProcessor.h"
#include "engine/interfaces/IVideoClipProcessor.h"
#include "model/clips/AudioClip.h"
#include "model/clips/CommonClip.h"
#include "model/resources/CommonResource.h"

#include <QSize>
#include <QString>

class ITrack;

// The face-off of a clip: style 0 off, 1 mosaic, 2 image (imagePath, a picture of the
// application's face-off folder); blockSize is the mosaic's.
struct FaceOffParam {
    int style = 0;
    int blockSize = 0;
    QString imagePath;
    friend bool operator==(const FaceOffParam&, const FaceOffParam&) = default;
};

// The tilt-shift of a clip: whether it is on, and its band.
struct TiltShiftParam {
    bool enabled = false;
    tagTiltShiftStruct band{};
    friend bool operator==(const TiltShiftParam&, const TiltShiftParam&) = default;
};

// The drift of a clip: whether it is on, its step and its length.
struct DriftParam {
    bool enabled = false;
    double step = 0;
    double length = 0;
    friend bool operator==(const DriftParam&, const DriftParam&) = default;
};

// A clip of the main video track: a video clip (type 0) or an image clip (type 4). Beside
// what every clip has it carries the linked sound clip of the same media (on the main track's
// sound track) and the transition into the next clip: an engine clip of kind 2 on the main
// track that overlaps this clip's end, starting at position + duration - its length. Its
// picture settings (colour, crop, rotation, mirror, speed, the power tools) live in the engine
// clip, reached through its picture processor; an image clip also has a motion. Without a
// processor the getters answer 0 and the setters record undo and notify without changing
// anything.
class VideoClip : public ClipOfClass<VideoClip> {
public:
    // A wrapper of `clip` with its linked sound (may be nullptr) and transition (may be null;
    // the wrapper takes its own reference), as the main track builds them.
    explicit VideoClip(IClip* clip, std::shared_ptr<AudioClip> audioClip = nullptr, IClip* transitionClip = nullptr);

    // The base copy plus a copy of the linked sound and an engine clone of the transition.
    std::shared_ptr<CommonClip> copy() const override;

    std::shared_ptr<AudioClip> audioClip() const { return _audioClip; }
    void setAudioClip(std::shared_ptr<AudioClip> audioClip) { _audioClip = std::move(audioClip); }
    // The transition after this clip is selected (not the clip).
    bool transFocus() const override { return _transFocus; }
    void setTransFocus(bool focus)
    {
        const bool changed = focus != _transFocus;
        _transFocus = focus;
        if (changed)
            selectionChanged();
    }

    // The engine clip's picture processor and (image clips) motion interface, or null.
    ComPtr<IVideoClipProcessor> videoClipProcesspointer() const;
    ComPtr<IImageClipProcessor> imageClipPointer() const;

    // Moves the linked sound with the clip and re-places the transition (no undo, no notice;
    // setPositionWithUndoRedo() comes here too, so its one undo step moves both back).
    void setPosition(int64_t position) override;
    // The same, for the main-track layout, which places `next` (the clip after this one, or
    // null) where the transition ends right after. A transition already there and followed
    // there by `next` alone stays as it is: placing it again would move it after `next`, and
    // placing `next` would move it back, moving the revision twice for nothing. False when the
    // clip has a transition that is not on the main engine track or whose length the layout
    // changed (a transition that does not start at its source's start). `mainTrack` is the main
    // engine track when this clip is on the main track, else null (the layout knows which).
    bool layAt(ITrack* mainTrack, int64_t position, IClip* next);

    // The base trims, with the linked sound trimmed (and its fades fitted) too. The transition
    // lengths they may cut (this clip's, and on a right trim the previous clip's) are recorded
    // first, and a transition cut to nothing is dropped. A trim that leaves this clip's times
    // as they are changes nothing at all.
    bool leftTrimTime(int64_t delta) override;
    bool rightTrimTime(int64_t delta) override;

    // --- Transition ---------------------------------------------------------------------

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
    // setTransitionDurationInPlace(), then the main track is laid out (which cuts the length to
    // what the neighbours allow and moves the next clips).
    void setTransitionDuration(int64_t duration);
    // Undoable: records the current length, re-places the transition with `duration`, calls
    // the change hook; the other clips stay where they are (for the layout itself, and for
    // undo, which lays the track out once all its steps are replayed). Nothing happens
    // without a transition or when it has that length already (a layout places it after its
    // clip). No clamping here.
    void setTransitionDurationInPlace(int64_t duration);
    // Gives the transition `duration` and places it at position + duration() - `duration`.
    void sortTransClipPosition(int64_t duration);
    // The longest transition the editor offers: half of the shorter of this clip and the next
    // one on the track, rounded down to a multiple of 40 ms.
    int64_t maxTransitionDuration() const;

    // The resource of the transition (whether or not the library still holds it), or nullptr.
    std::shared_ptr<CommonResource> transitionResource() const;
    // What the editors call: gives the clip a transition of `resource` (a replaced transition
    // keeps its length), or removes the transition for nullptr; then re-lays the main track
    // (which may cut a new transition to what the clips allow) and calls the change hook.
    // Undo puts back the very transition the clip had, with its length.
    void setTransitionResource(const std::shared_ptr<CommonResource>& resource);
    // Unless `resource` is already the transition's, installs a new transition clip of it at
    // its own length (nullptr: removes the transition); undoable.
    void addTransitionResource(const std::shared_ptr<CommonResource>& resource);
    // addTransitionResource() giving the new transition the current one's length.
    void changeTransitionResource(const std::shared_ptr<CommonResource>& resource);
    // A new engine transition clip of `resource` (one reference, the caller's), or null.
    static ComPtr<IClip> createTransClipByResource(const CommonResource* resource);

    // --- Picture ------------------------------------------------------------------------

    // Colour values: 0 leaves the picture as it is (ranges in engine/ClipSettings.h).
    int getBrightness() const;
    int getSaturation() const;
    int getContrast() const;
    int getHue() const;
    // Degrees clockwise: 0, 90, 180 or 270. A stored 180 goes with the mirror flags toggled by
    // 3 against its neighbours 90 and 270 (what the rotation editor keeps): the renderer shows
    // it as the flags alone, so four quarter turns forward come back to the start.
    int getRotation() const;
    // Bit 1 mirrors left to right, bit 2 top to bottom.
    int getFlipFlag() const;
    // In source pixels; an empty rectangle is no crop.
    NLECropRect getCropRect() const;
    FaceOffParam getFaceDetectStyleParam() const;
    TiltShiftParam getTiltShiftParam() const;
    DriftParam getDriftParam() const;
    // Switched off with ten unused areas when nothing was set (ClipSettings::defaultStaticMosaic).
    NLEStaticMosaic getStaticMosaic() const;

    // Undoable setters (see CommonClip).
    void setBrightness(int value);
    void setSaturation(int value);
    void setContrast(int value);
    void setHue(int value);
    void setRotation(int degrees);
    void setFlipFlag(int flags);
    void setCropRect(NLECropRect rect);
    void setFaceDetectStyleParam(FaceOffParam param);
    void setTiltShiftParam(TiltShiftParam param);
    void setDriftParam(DriftParam param);
    void setStaticMosaic(NLEStaticMosaic mosaic);

    // --- Speed --------------------------------------------------------------------------

    double getSpeedValue() const;
    // Undoable: the picture's speed, then the main track re-laid.
    void setVideoClipSpeedValue(double speed);
    // The picture's and the linked sound's speed together (the sound fits its fades).
    void setSpeedValue(double speed);

    // --- Motion (image clips) -----------------------------------------------------------

    // The image clip's motion resource; nullptr for a video clip or without one.
    std::shared_ptr<CommonResource> motion() const;
    // Undoable: gives an image clip `motion` (the clip keeps its own copy of the path; nullptr
    // clears). Does nothing at all for a video clip.
    void setMotion(std::shared_ptr<CommonResource> motion);

    // --- Sound, through the linked sound clip (0 and nothing without one) ---------------

    int getAudioVolume() const;
    int getFadeIn() const;
    int getFadeOut() const;
    double getPitchSemitones() const;
    void setAudioVolume(int volume);
    void setFadeIn(int fadeIn);
    void setFadeOut(int fadeOut);
    void setPitchSemiTones(double semitones);

    // --- Other --------------------------------------------------------------------------

    // The size in pixels of the source's pictures; empty when unknown.
    QSize getOriginSize() const;
    // A copy of the clip without its crop and motion (and without undo records), for the crop
    // editor to play.
    std::shared_ptr<VideoClip> cloneClipForCropping() const;
    // A copy of the clip without its motion and transition (and without undo records), crop,
    // turn and mirror kept, for the power tools window to play; copyPowerToolsTo() keeps it
    // in step.
    std::shared_ptr<VideoClip> cloneClipForPowerTools() const;
    // Gives `clone` this clip's tilt-shift, static mosaic and face-off, without undo records or
    // notices.
    void copyPowerToolsTo(VideoClip& clone) const;

private:
    // Runs `write` with the picture processor, when there is one.
    void withProcessor(const std::function<void(IVideoClipProcessor&)>& write) const;
    int readPicture(int32_t (IVideoClipProcessor::*getter)(int32_t*)) const;
    // Drops a transition that was cut to nothing.
    void dropEmptyTransition();
    // A new transition of `resource` (none for nullptr) unless it is the one the clip has;
    // `length` above 0 is given to the new one.
    void installTransition(const std::shared_ptr<CommonResource>& resource, int64_t length);
    // Undoable: `transition` (with its own length) in place of the current transition clip,
    // then the main track re-laid.
    void replaceTransitionClip(ComPtr<IClip> transition);

    std::shared_ptr<AudioClip> _audioClip;
    ComPtr<IClip> _transitionClip;
    std::shared_ptr<CommonResource> _transResource;  // the resource last given, when it is still the transition's
    bool _transFocus = false;
};
