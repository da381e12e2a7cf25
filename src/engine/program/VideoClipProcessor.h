// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "engine/com/ComPtr.h"
#include "engine/interfaces/IVideoClipProcessor.h"

#include <QVariant>

#include <string>

namespace engine {

class Clip;

// The picture settings of one clip, kept in its settings store (keys in ClipRenderKeys.h,
// ranges in ClipSettings.h); the speed is the clip's own. Made by the clip on QueryInterface
// for video, image and picture-in-picture clips. The speed of a clip without a source (an
// image) is not changed.
class VideoClipProcessor final : public ComBase<IVideoClipProcessor> {
public:
    explicit VideoClipProcessor(ComPtr<Clip> clip);

    int32_t GetBrightness(int32_t* value) override;
    int32_t GetSaturation(int32_t* value) override;
    int32_t GetContrast(int32_t* value) override;
    int32_t GetCropRect(NLECropRect* rect) override;
    int32_t GetMirrorFlags() override;
    int32_t GetRotation(int32_t* degrees) override;
    int32_t SetBrightness(int32_t value) override;
    int32_t SetSaturation(int32_t value) override;
    int32_t SetContrast(int32_t value) override;
    int32_t SetCropRect(NLECropRect rect) override;
    int32_t SetMirrorFlags(int32_t flags) override;
    int32_t SetRotation(int32_t degrees) override;
    int32_t SetSpeed(double factor) override;
    int32_t GetSpeed(double* factor) override;
    int32_t SetHue(int32_t value) override;
    int32_t GetHue(int32_t* value) override;
    // The image path handed out stays valid while this processor lives.
    int32_t SetFaceOff(int32_t style, int32_t blockSize, const wchar_t* imagePath) override;
    int32_t GetFaceOff(int32_t* style, int32_t* blockSize, const wchar_t** imagePath) override;
    int32_t SetTiltShift(bool enabled, const tagTiltShiftStruct* tiltShift) override;
    int32_t GetTiltShift(bool* enabled, tagTiltShiftStruct* tiltShift) override;
    int32_t SetDrift(bool enabled, double step, double length) override;
    int32_t GetDrift(bool* enabled, double* step, double* length) override;
    int32_t SetStaticMosaic(const NLEStaticMosaic* mosaic) override;
    int32_t GetStaticMosaic(NLEStaticMosaic* mosaic) override;

private:
    // Keeps `value` under `key`, or nothing when it is `neutral` (a fresh clip's).
    int32_t store(const char* key, const QVariant& value, const QVariant& neutral);
    template <class T>
    int32_t read(T* out, T value) const;

    const ComPtr<Clip> _clip;
    std::wstring _faceOffPath;
};

}  // namespace engine
