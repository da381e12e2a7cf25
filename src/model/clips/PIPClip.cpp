// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/clips/PIPClip.h"

#include "engine/interfaces/IClip.h"
#include "engine/interfaces/IThumbnail.h"
#include "engine/interfaces/IVideoClipProcessor.h"
#include "engine/program/MotionPath.h"
#include "engine/program/PipSettings.h"
#include "model/project/CommonTimeline.h"
#include "model/core/GlobalFunction.h"
#include "model/core/GlobalKeys.h"

#include <algorithm>
#include <cmath>

namespace {

// Frames per second of the motion's time.
constexpr int64_t kMotionFrameRate = 25;
// Angles beyond a thousand turns are refused by the engine.
constexpr double kMaxAngle = 360'000;

// The number under `key`, or `fallback` when it is missing or not a finite number.
double valueOr(const QVariantMap& config, const QString& key, double fallback)
{
    bool ok = false;
    const double value = config.value(key).toDouble(&ok);
    return ok && std::isfinite(value) ? value : fallback;
}

// Whole degrees, cut toward zero.
int32_t wholeDegrees(double angle)
{
    // Clamping comes before the cast because converting a double outside the int32_t range is
    // undefined. 12.9 becomes 12 and -12.9 becomes -12. NaN would pass through the clamp, so
    // angles from a config must come through valueOr first.
    return static_cast<int32_t>(std::clamp(angle, -kMaxAngle, kMaxAngle));
}

// `segments` shifted so that they start as `config` says: every key point, size and angle by
// the same differences; sizes never go below 0.
std::vector<NLEMotionSegment> movedToStart(std::vector<NLEMotionSegment> segments, const QVariantMap& config)
{
    // front() below needs at least one segment. An empty motion comes back empty, so
    // setMotionConfig then sees no change.
    if (segments.empty())
        return segments;
    const NLEMotionSegment first = segments.front();
    // Differences are present minus wanted and are subtracted later: a start x of 0.5 with 0.7
    // wanted gives dX -0.2, and 0.5 - (-0.2) is 0.7. A missing key falls back to the present
    // value, which makes its difference 0.
    const float dX = first.points[0].x - float(valueOr(config, kPIPPointXKey, first.points[0].x));
    const float dY = first.points[0].y - float(valueOr(config, kPIPPointYKey, first.points[0].y));
    const float dW = first.startWidth - float(valueOr(config, kPIPScaleWidthKey, first.startWidth));
    const float dH = first.startHeight - float(valueOr(config, kPIPScaleHeightKey, first.startHeight));
    // The wanted angle is cut before the subtraction, so the difference is a whole number: from 10
    // to a wanted 30.8 gives 10 - 30 = -20, and an end angle of 90 becomes 110.
    const int32_t dA = first.startAngle - wholeDegrees(valueOr(config, kPIPAngleKey, first.startAngle));
    for (NLEMotionSegment& segment : segments) {
        for (NLEPointF& point : segment.points)
            point = {point.x - dX, point.y - dY};
        // Each size is limited by itself. When the start width goes from 0.5 to 0.2, dW is 0.3,
        // and an end width of 0.1 stops at 0 instead of reaching -0.2.
        segment.startWidth = std::max(0.0f, segment.startWidth - dW);
        segment.startHeight = std::max(0.0f, segment.startHeight - dH);
        segment.endWidth = std::max(0.0f, segment.endWidth - dW);
        segment.endHeight = std::max(0.0f, segment.endHeight - dH);
        // The subtraction is done in double, so it cannot overflow int32_t before wholeDegrees
        // limits the result.
        segment.startAngle = wholeDegrees(double(segment.startAngle) - dA);
        segment.endAngle = wholeDegrees(double(segment.endAngle) - dA);
    }
    return segments;
}

// Builds the map shared by both placement getters. Its keys are the ones valueOr looks up, so a
// map returned by a getter can be handed back to a setter.
QVariantMap placement(NLEPointF center, NLESizeF size, double angle)
{
    return {{kPIPPointXKey, center.x},
            {kPIPPointYKey, center.y},
            {kPIPScaleWidthKey, size.width},
            {kPIPScaleHeightKey, size.height},
            {kPIPAngleKey, angle}};
}

std::vector<NLEMotionSegment> segmentsOf(IMotion* motion)
{
    // A null motion becomes an empty list, which the callers treat as having no motion to edit.
    return motion ? engine::MotionPath::segmentsOf(*motion) : std::vector<NLEMotionSegment>();
}

// The key points of a library motion; none for anything else.
std::vector<NLEMotionSegment> segmentsOfLibraryMotion(INLEResource* resource)
{
    return segmentsOf(ComPtr<INLEResource>(resource).as<IMotion>().get());
}

std::shared_ptr<CommonResource> wrap(const ComPtr<INLEResource>& resource)
{
    // The null test keeps "no resource" as a null pointer, so callers can test the result
    // directly.
    return resource ? CommonResource::resourceWithPointer(resource.get()) : nullptr;
}

INLEResource* engineResource(const std::shared_ptr<CommonResource>& resource)
{
    return resource ? resource->resource() : nullptr;
}

}  // namespace

// Queries the overlay interface from the engine clip at each call instead of caching it. The
// result is null when the clip does not offer it, so each use has to test it.
ComPtr<ISubPicResource> PIPClip::pipResourcePointer() const
{
    return ComPtr<IClip>(clipPointerValue()).as<ISubPicResource>();
}

ComPtr<INLEResource> PIPClip::maskResourcePointer() const
{
    // Stays null when there is no overlay interface, which hasMaskResource reports as having no
    // mask.
    ComPtr<INLEResource> mask;
    if (const ComPtr<ISubPicResource> overlay = pipResourcePointer())
        overlay->GetMask(mask.put());
    return mask;
}

ComPtr<IVideoClipProcessor> PIPClip::videoClipProcesspointer() const
{
    return ComPtr<IClip>(clipPointerValue()).as<IVideoClipProcessor>();
}

ComPtr<IMotion> PIPClip::motion() const
{
    ComPtr<IMotion> motion;
    if (const ComPtr<ISubPicResource> overlay = pipResourcePointer())
        overlay->GetMotion(motion.put());
    return motion;
}

QVariantMap PIPClip::getMotionConfig() const
{
    NLEMotionSegment first{};
    const ComPtr<IMotion> path = motion();
    // Only the first segment is read, since its first point, start size and start angle are where
    // the whole motion begins.
    if (!path || path->GetSegment(0, &first) != NLE_OK)
        return {};
    return placement(first.points[0], {first.startWidth, first.startHeight}, first.startAngle);
}

void PIPClip::setMotionConfig(const QVariantMap& config)
{
    const MotionState present = motionState();
    MotionState moved = present;
    // The shift is worked out on a copy, so `present` remains the untouched state for the undo.
    moved.segments = movedToStart(present.segments, config);
    // The undo goes through setMotionState with all the old segments. Shifting back by the
    // opposite difference would not do, because sizes that were stopped at 0 have lost their
    // former value.
    undoableSet(&PIPClip::setMotionState, present, moved, [&] {
        const ComPtr<IMotion> path = motion();
        // Segments are overwritten in place by index, which works because the shift changes
        // neither their number nor their order. The path is tested in the loop condition, so a
        // clip without a motion writes nothing.
        for (std::size_t i = 0; path && i < moved.segments.size(); ++i)
            path->SetSegment(static_cast<int32_t>(i), moved.segments[i]);
    });
}

QVariantMap PIPClip::getPIPPositionConfigByCurClipTime(int64_t curClipTime) const
{
    NLEPointF center{};
    NLESizeF size{};
    double angle = 0.0;
    const ComPtr<IMotion> path = motion();
    // Multiplying before dividing keeps the part below a second: 1039 ms gives 25975 / 1000 = 25,
    // and 500 ms gives frame 12. Dividing first would turn 500 ms into frame 0.
    const int64_t frame = curClipTime * kMotionFrameRate / 1000;
    // The length is converted the same way as the time, so both arguments of GetStateAt count the
    // same frames. A 4000 ms clip has 100.
    const int64_t frames = duration() * kMotionFrameRate / 1000;
    if (!path || path->GetStateAt(frame, frames, &center, &size, &angle) != NLE_OK)
        return {};
    return placement(center, size, angle);
}

void PIPClip::setPIPPositionConfig(const QVariantMap& config, int64_t curClipTime)
{
    // Taken before the edit, because the motion is about to be replaced. It supplies the keys
    // missing from `config` with the placement at this moment of the clip rather than at the
    // motion's start.
    const QVariantMap now = getPIPPositionConfigByCurClipTime(curClipTime);
    // Without a motion `now` is empty, and a key missing from both maps gives 0.
    const auto value = [&](const QString& key) { return valueOr(config, key, now.value(key).toDouble()); };
    const NLEPointF center{float(value(kPIPPointXKey)), float(value(kPIPPointYKey))};
    // A negative size is raised to 0, the same lower limit movedToStart applies.
    const NLESizeF size{std::max(0.0f, float(value(kPIPScaleWidthKey))),
                        std::max(0.0f, float(value(kPIPScaleHeightKey)))};
    const std::vector<NLEMotionSegment> still =
        engine::PipSettings::stillMotion(center, size, wholeDegrees(value(kPIPAngleKey)));
    // The library's first motion ("Still") is named as the motion's source; its segments stay
    // as they are, the clip's are its own.
    const CommonResourceList motions = CommonTimeline::defaultCommonTimeline().allResourcesByType(ResourceType::Motion);
    // Null when the library holds no motions. The still segments are applied all the same, only
    // without a source.
    INLEResource* stillTemplate = motions.isEmpty() ? nullptr : motions.first()->resource();
    // The new state is built from the same source and segments that the edit sends to the engine,
    // so it can be compared with the present state and an equal placement needs no edit.
    undoableSet(&PIPClip::setMotionState, motionState(), MotionState{ComPtr<INLEResource>(stillTemplate), still}, [&] {
        if (const ComPtr<ISubPicResource> overlay = pipResourcePointer())
            overlay->SetMotionSegments(stillTemplate, still.data(), static_cast<int32_t>(still.size()));
    });
}

std::shared_ptr<CommonResource> PIPClip::getMotionResource() const
{
    // This is the source item and not the clip's own path. The path comes from motion() and may
    // have been moved away from the source since.
    ComPtr<INLEResource> resource;
    if (const ComPtr<ISubPicResource> overlay = pipResourcePointer())
        overlay->GetMotionResource(resource.put());
    return wrap(resource);
}

void PIPClip::setMotionResource(const std::shared_ptr<CommonResource>& motion)
{
    // Only the old state is passed, with no new one to compare: the segments the clip ends up with
    // are made by the engine during SetMotion, so they are not known beforehand.
    undoableSet(&PIPClip::setMotionState, motionState(), [&] {
        if (const ComPtr<ISubPicResource> overlay = pipResourcePointer())
            overlay->SetMotion(engineResource(motion));
    });
}

void PIPClip::setMotionResourceAtPlacement(const std::shared_ptr<CommonResource>& preset)
{
    // These are the preset's segments in a local list. The scaling and shifting below changes this
    // list, and the library item keeps its own path.
    std::vector<NLEMotionSegment> segments = segmentsOfLibraryMotion(engineResource(preset));
    const MotionState present = motionState();
    // Both paths are needed to work out a placement. If the preset or the clip has no segments,
    // the preset is applied as it is.
    if (segments.empty() || present.segments.empty()) {
        setMotionResource(preset);
        return;
    }
    // The picture the present motion was laid over: its start less its own preset's start.
    NLEMotionSegment reference = engine::PipSettings::stillMotion({0.5f, 0.5f}, {1.0f, 1.0f}, 0).front();
    if (const std::vector<NLEMotionSegment> own = segmentsOfLibraryMotion(present.resource.get()); !own.empty())
        reference = own.front();
    const NLEMotionSegment& start = present.segments.front();
    // Gives the picture's size as a factor of the reference: a start width of 0.4 over a reference
    // of 0.8 gives 0.5. A reference of 0 cannot be divided by, so the size itself serves as the
    // factor.
    const auto share = [](float size, float of) { return of > 0 ? size / of : size; };
    const float width = share(start.startWidth, reference.startWidth);
    const float height = share(start.startHeight, reference.startHeight);
    // Offsets are the clip's start less the reference start. A start x of 0.7 against 0.5 gives
    // 0.2, and a preset point at x 0.1 then lands at 0.3.
    const float dX = start.points[0].x - reference.points[0].x;
    const float dY = start.points[0].y - reference.points[0].y;
    // Kept in double so that neither this difference nor the sums below can overflow before
    // wholeDegrees limits them.
    const double dA = double(start.startAngle) - reference.startAngle;
    for (NLEMotionSegment& segment : segments) {
        for (NLEPointF& point : segment.points)
            point = {point.x + dX, point.y + dY};
        // Sizes are multiplied while points and angles are added to, so a preset that grows from
        // 1.0 to 1.5 with a factor of 0.5 grows from 0.5 to 0.75.
        segment.startWidth *= width;
        segment.endWidth *= width;
        segment.startHeight *= height;
        segment.endHeight *= height;
        segment.startAngle = wholeDegrees(segment.startAngle + dA);
        segment.endAngle = wholeDegrees(segment.endAngle + dA);
    }
    // The adjusted segments go in together with the preset as their source. The next call needs
    // that source to take the preset's own start out again, otherwise the offsets of successive
    // presets would add up.
    undoableSet(&PIPClip::setMotionState, present, MotionState{ComPtr<INLEResource>(engineResource(preset)), segments},
                [&] {
                    if (const ComPtr<ISubPicResource> overlay = pipResourcePointer())
                        overlay->SetMotionSegments(engineResource(preset), segments.data(),
                                                   static_cast<int32_t>(segments.size()));
                });
}

PIPClip::MotionState PIPClip::motionState() const
{
    // Source and segments are read separately, so a motion without a library source still yields
    // its segments with a null resource.
    ComPtr<INLEResource> resource;
    if (const ComPtr<ISubPicResource> overlay = pipResourcePointer())
        overlay->GetMotionResource(resource.put());
    return {resource, segmentsOf(motion().get())};
}

void PIPClip::setMotionState(MotionState state)
{
    // Undo steps of motion edits come back through this setter. It calls undoableSet itself with
    // the state it is about to replace, so going back is an edit like the others.
    undoableSet(&PIPClip::setMotionState, motionState(), state, [&] {
        const ComPtr<ISubPicResource> overlay = pipResourcePointer();
        if (!overlay)
            return;
        // A state without segments has no path to write, so the engine is asked for its default
        // motion instead.
        if (state.segments.empty())
            overlay->SetMotion(nullptr);
        else
            overlay->SetMotionSegments(state.resource.get(), state.segments.data(),
                                       static_cast<int32_t>(state.segments.size()));
    });
}

std::shared_ptr<CommonResource> PIPClip::maskResource() const
{
    return wrap(maskResourcePointer());
}

bool PIPClip::hasMaskResource() const
{
    return static_cast<bool>(maskResourcePointer());
}

void PIPClip::setMaskResource(const std::shared_ptr<CommonResource>& mask)
{
    // The old value is the mask together with its placement. Going back to the mask alone would
    // bring it back at its default placement and lose the user's adjustment.
    undoableSet(&PIPClip::setMaskState, maskState(), [&] {
        if (const ComPtr<ISubPicResource> overlay = pipResourcePointer())
            overlay->SetMask(engineResource(mask));
    });
}

PIPClip::MaskState PIPClip::maskState() const
{
    // The placement is empty when the clip has no mask, so two states without a mask compare
    // equal.
    return {maskResourcePointer(), getMaskParam()};
}

void PIPClip::setMaskState(MaskState state)
{
    undoableSet(&PIPClip::setMaskState, maskState(), state, [&] {
        const ComPtr<ISubPicResource> overlay = pipResourcePointer();
        if (!overlay)
            return;
        // The mask must be set before its record: a newly set mask starts at its default
        // placement, which would replace a record written earlier.
        overlay->SetMask(state.resource.get());
        // The placement is written only when the state has both a mask and a record; the state of
        // a clip without a mask ends with SetMask(nullptr).
        if (state.resource && state.placement)
            overlay->SetMaskRecord(*state.placement);
    });
}

std::optional<NLEMaskRecord> PIPClip::getMaskParam() const
{
    NLEMaskRecord record{};
    const ComPtr<ISubPicResource> overlay = pipResourcePointer();
    // A failed read gives nullopt rather than a zeroed record, so callers can tell a missing mask
    // from a mask placed at 0.
    if (!overlay || overlay->GetMaskRecord(&record) != NLE_OK)
        return std::nullopt;
    return record;
}

void PIPClip::setMaskParam(NLEMaskRecord param)
{
    // Leaving here, before undoableSet, means a clip without a mask gets neither an undo step nor
    // a change notice.
    const std::optional<NLEMaskRecord> present = getMaskParam();
    if (!present)
        return;
    undoableSet(&PIPClip::setMaskParam, *present, param, [&] {
        if (const ComPtr<ISubPicResource> overlay = pipResourcePointer())
            overlay->SetMaskRecord(param);
    });
}

NLEOverlayBorder PIPClip::getBorderParam() const
{
    // Starts zeroed, so a clip without the overlay interface yields a defined record that
    // undoableSet can compare.
    NLEOverlayBorder border{};
    if (const ComPtr<ISubPicResource> overlay = pipResourcePointer())
        overlay->GetBorder(&border);
    return border;
}

void PIPClip::SetBorderParam(NLEOverlayBorder param)
{
    // The record is replaced as a whole. To change one field, read it with getBorderParam, alter
    // that field and pass all of it back. The shadow and chroma key setters work the same way.
    undoableSet(&PIPClip::SetBorderParam, getBorderParam(), param, [&] {
        if (const ComPtr<ISubPicResource> overlay = pipResourcePointer())
            overlay->SetBorder(param);
    });
}

NLEOverlayShadow PIPClip::getShadowParam() const
{
    NLEOverlayShadow shadow{};
    if (const ComPtr<ISubPicResource> overlay = pipResourcePointer())
        overlay->GetShadow(&shadow);
    return shadow;
}

void PIPClip::SetShadowParam(NLEOverlayShadow param)
{
    undoableSet(&PIPClip::SetShadowParam, getShadowParam(), param, [&] {
        if (const ComPtr<ISubPicResource> overlay = pipResourcePointer())
            overlay->SetShadow(param);
    });
}

NLEChromaKey PIPClip::keyParam() const
{
    NLEChromaKey key{};
    if (const ComPtr<ISubPicResource> overlay = pipResourcePointer())
        overlay->GetChromaKey(&key);
    return key;
}

void PIPClip::setKeyParam(NLEChromaKey param)
{
    undoableSet(&PIPClip::setKeyParam, keyParam(), param, [&] {
        if (const ComPtr<ISubPicResource> overlay = pipResourcePointer())
            overlay->SetChromaKey(param);
    });
}

QImage PIPClip::keyEditImage() const
{
    // Each step of the condition below depends on the one before it, and the first failure gives a
    // null image. `preview` is held until the image is built because `header` and `bits` were
    // obtained from it.
    const ComPtr<ISubPicResource> overlay = pipResourcePointer();
    ComPtr<IThumbnail> preview;
    const BitmapInfoHeader* header = nullptr;
    const uint8_t* bits = nullptr;
    if (!overlay || overlay->GetChromaKeyPreview(preview.put()) != NLE_OK || !preview
        || preview->GetBitmap(&header, &bits) != NLE_OK)
        return {};
    return GlobalFunction::imageWithHeader(header, bits);
}

int PIPClip::getRotation() const
{
    int32_t degrees = 0;
    const ComPtr<IVideoClipProcessor> processor = videoClipProcesspointer();
    // Rotation is reported through an out parameter with a status, so a failed call gives 0
    // degrees whatever it left in `degrees`.
    if (!processor || processor->GetRotation(&degrees) != NLE_OK)
        return 0;
    return degrees;
}

void PIPClip::setRotation(int rotation)
{
    undoableSet(&PIPClip::setRotation, getRotation(), rotation, [&] {
        if (const ComPtr<IVideoClipProcessor> processor = videoClipProcesspointer())
            processor->SetRotation(rotation);
    });
}

int PIPClip::getFlipFlag() const
{
    const ComPtr<IVideoClipProcessor> processor = videoClipProcesspointer();
    // Unlike GetRotation, this call returns the flags themselves, so there is no status to compare
    // with NLE_OK.
    return processor ? processor->GetMirrorFlags() : 0;
}

void PIPClip::setFlipFlag(int flag)
{
    undoableSet(&PIPClip::setFlipFlag, getFlipFlag(), flag, [&] {
        if (const ComPtr<IVideoClipProcessor> processor = videoClipProcesspointer())
            processor->SetMirrorFlags(flag);
    });
}

void PIPClip::keepScaleWithTrackSize(const QSizeF& frameSize)
{
    const ComPtr<ISubPicResource> overlay = pipResourcePointer();
    const ComPtr<IMotion> path = motion();
    int32_t width = 0, height = 0;
    std::vector<NLEMotionSegment> segments = segmentsOf(path.get());
    // Non-empty segments also prove that `path` is not null, which the SetSegment call at the end
    // relies on. The size tests keep an empty frame out of the divisions.
    if (!overlay || overlay->GetSourceSize(&width, &height) != NLE_OK || segments.empty() || frameSize.width() <= 0
        || frameSize.height() <= 0)
        return;
    // The two shapes are compared by cross products instead of by quotients. A 640 by 480 source
    // in a 1280 by 720 frame gives 640 * 720 = 460800 and 480 * 1280 = 614400, so the frame is the
    // wider one.
    const double sourceByFrame = double(width) * frameSize.height();  // w * H
    const double frameBySource = double(height) * frameSize.width();  // h * W
    const bool frameIsWider = frameBySource > sourceByFrame;
    // The smaller product is divided by the larger, so one side only ever shrinks relative to the
    // other: 460800 / 614400 = 0.75. Equal shapes take the other branch with a ratio of 1.
    const auto ratio = float(frameIsWider ? sourceByFrame / frameBySource : frameBySource / sourceByFrame);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        NLEMotionSegment& segment = segments[i];
        if (frameIsWider) {
            segment.startWidth = segment.startHeight * ratio;
            segment.endWidth = segment.endHeight * ratio;
        } else {
            // The opposite case: a 1280 by 720 source in a 640 by 480 frame gives 460800 / 614400
            // = 0.75 as well, but now the height becomes 0.75 of the width.
            segment.startHeight = segment.startWidth * ratio;
            segment.endHeight = segment.endWidth * ratio;
        }
        // Written straight to the engine, without undoableSet, so this adjustment cannot be undone
        // by itself.
        path->SetSegment(static_cast<int32_t>(i), segment);
    }
}
