// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "engine/com/ComPtr.h"
#include "engine/interfaces/ISubPicResource.h"
#include "engine/program/PipSettings.h"

namespace engine {

class Clip;

// The look of one picture-in-picture clip (ISubPicResource), made on request by the clip's
// QueryInterface and kept in the clip's settings (see PipSettings).
class ClipOverlay final : public ComBase<ISubPicResource> {
public:
    explicit ClipOverlay(ComPtr<Clip> clip);

    int32_t GetSourceSize(int32_t* width, int32_t* height) override;
    int32_t SetChromaKey(NLEChromaKey key) override;
    int32_t GetChromaKey(NLEChromaKey* key) override;
    int32_t SetBorder(NLEOverlayBorder border) override;
    int32_t GetBorder(NLEOverlayBorder* border) override;
    int32_t SetShadow(NLEOverlayShadow shadow) override;
    int32_t GetShadow(NLEOverlayShadow* shadow) override;
    int32_t SetMask(INLEResource* mask) override;
    int32_t GetMask(INLEResource** mask) override;
    int32_t SetMotion(INLEResource* motion) override;
    int32_t GetMotion(IMotion** motion) override;
    int32_t GetChromaKeyPreview(IThumbnail** preview) override;
    int32_t SetMaskRecord(NLEMaskRecord record) override;
    int32_t GetMaskRecord(NLEMaskRecord* record) override;
    int32_t GetMotionResource(INLEResource** motion) override;
    int32_t SetMotionSegments(INLEResource* from, const NLEMotionSegment* segments, int32_t count) override;

private:
    QVariant setting(const char* key) const;
    int32_t store(const char* key, const QVariant& value);
    // The library item a clip refers to (see EngineContext::resolve).
    ComPtr<INLEResource> resolve(const ClipSettings::ResourceReference& reference) const;

    const ComPtr<Clip> _clip;
};

}  // namespace engine
