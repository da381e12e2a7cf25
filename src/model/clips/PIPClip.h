// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComPtr.h"
#include "engine/interfaces/IMaskResource.h"
#include "engine/interfaces/IMotion.h"
#include "engine/interfaces/INLEResource.h"
#include "engine/interfaces/ISubPicResource.h"
#include "model/clips/CommonClip.h"
#include "model/resources/CommonResource.h"

#include <QImage>
#include <QSizeF>
#include <QVariantMap>

#include <optional>
#include <vector>

class IVideoClipProcessor;

// A clip of a picture-in-picture track (types 7 and 8): a video or picture laid over the main
// picture. Its look lives in the engine clip (ISubPicResource on the clip): a motion (path,
// size and angle over the clip's time), an optional mask, a chroma key, a border and a
// shadow; rotation and mirror come from its video processor, as for video clips. All of it
// is the clip's own: a library motion is copied into the clip and a mask keeps a placement
// of the clip's own, so an edit never reaches another clip through a shared library item.
//
// Placements are maps of kPIPPointXKey, kPIPPointYKey (centre) and kPIPScaleWidthKey,
// kPIPScaleHeightKey (size), float fractions of the frame with y from the top, and
// kPIPAngleKey (double degrees, clockwise; the motion keeps whole degrees, cut toward zero).
// A key missing from a placement given to a setter keeps its current value.
//
// Setters follow the clip setter pattern (undoable, change hook, nothing when the clip has the
// value already). The undo of a motion or mask edit puts back the whole motion or mask as it
// was, path and placement included. A library motion or mask given to setMotionResource or
// setMaskResource is always recorded: the engine makes the clip's copy of it. Without the
// engine interface a getter gives an empty or zero value and a setter changes nothing (the
// undo step and the change hook still happen unless the value given is the getter's).
class PIPClip : public ClipOfClass<PIPClip> {
public:
    using ClipOfClass::ClipOfClass;

    // The engine interfaces behind the clip, one reference each for the caller, or null.
    ComPtr<ISubPicResource> pipResourcePointer() const;
    ComPtr<INLEResource> maskResourcePointer() const;
    ComPtr<IVideoClipProcessor> videoClipProcesspointer() const;

    // Where the motion starts (its first key point); empty without a motion.
    QVariantMap getMotionConfig() const;
    // Moves the whole motion so that it starts as `config` says: every key point, size and
    // angle of every segment shifts by the same differences; sizes never go below 0.
    void setMotionConfig(const QVariantMap& config);
    // Where the clip is `curClipTime` ms after its start: the motion taken at frame
    // time * 25 / 1000 of duration * 25 / 1000 frames (cut toward zero).
    QVariantMap getPIPPositionConfigByCurClipTime(int64_t curClipTime) const;
    // Gives the clip `config` as a still placement for its whole span, in place of its motion
    // (an edit made on the preview at `curClipTime` ms into the clip). The library's first
    // motion, the still one, becomes the motion's source when the library is there.
    void setPIPPositionConfig(const QVariantMap& config, int64_t curClipTime);
    // The library motion the clip's motion was copied from; null when there is none.
    std::shared_ptr<CommonResource> getMotionResource() const;
    // Copies a library motion into the clip; null gives it the default still placement.
    void setMotionResource(const std::shared_ptr<CommonResource>& motion);
    // Copies the library motion `preset` into the clip laid over the picture where the clip's
    // motion now starts (its own library motion's start taken out): the preset's picture that
    // fills the frame upright at its centre stands for that picture, so each key point keeps
    // its offset from the frame's centre as an offset from the picture's centre, its size is
    // the preset's times the picture's (the picture keeps its shape) and its angle the
    // preset's plus the picture's. A preset without key points does as setMotionResource.
    void setMotionResourceAtPlacement(const std::shared_ptr<CommonResource>& preset);

    std::shared_ptr<CommonResource> maskResource() const;
    bool hasMaskResource() const;
    // A library mask at its default placement; null removes the mask.
    void setMaskResource(const std::shared_ptr<CommonResource>& mask);
    // The mask's centre and size, fractions of the clip's picture; empty without a mask.
    std::optional<NLEMaskRecord> getMaskParam() const;
    // Changes nothing without a mask.
    void setMaskParam(NLEMaskRecord param);

    // The records of the look (colours packed R + G*256 + B*65536; see engine::PipSettings
    // for ranges, which the engine enforces).
    NLEOverlayBorder getBorderParam() const;
    void SetBorderParam(NLEOverlayBorder param);
    NLEOverlayShadow getShadowParam() const;
    void SetShadowParam(NLEOverlayShadow param);
    NLEChromaKey keyParam() const;
    void setKeyParam(NLEChromaKey param);
    // The clip's picture with its chroma key applied; null when the clip has no picture.
    QImage keyEditImage() const;

    // Degrees clockwise (0, 90, 180, 270) and mirror bits (1 left to right, 2 top to bottom).
    int getRotation() const;
    void setRotation(int rotation);
    int getFlipFlag() const;
    void setFlipFlag(int flag);

    // Gives the clip the shape of its source (w by h) in a frame of `frameSize` (W by H) at
    // every key point of its motion: when the frame is wider than the source the width becomes
    // the height times (w * H) / (h * W), else the height the width times (h * W) / (w * H);
    // the other side keeps its value (a full-height 640 by 480 source on 1280 by 720 gets
    // width 0.75). No undo step, no change hook.
    void keepScaleWithTrackSize(const QSizeF& frameSize);

private:
    // A whole motion (the library item it came from and its segments) and a whole mask: what
    // the undo of a motion or mask edit puts back.
    struct MotionState {
        ComPtr<INLEResource> resource;
        std::vector<NLEMotionSegment> segments;
        friend bool operator==(const MotionState&, const MotionState&) = default;
    };
    struct MaskState {
        ComPtr<INLEResource> resource;
        std::optional<NLEMaskRecord> placement;
        friend bool operator==(const MaskState&, const MaskState&) = default;
    };

    ComPtr<IMotion> motion() const;
    MotionState motionState() const;
    void setMotionState(MotionState state);
    MaskState maskState() const;
    void setMaskState(MaskState state);
};
