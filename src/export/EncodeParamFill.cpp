// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/EncodeParamFill.h"

#include "engine/com/ComPtr.h"
#include "export/ExportComponents.h"
#include "export/ICheckEncParams.h"
#include "model/core/GlobalData.h"
#include "player/ComponentFactory.h"

#include <cmath>
#include <numeric>

namespace {

// Fills encoder parameter blocks from built-in defaults, from a stored record or from the choices
// for a DVD. Records are copied over a block that already holds values and then go through the
// parameter checker; the DVD settings are written directly, without it. A block must therefore be
// initialised before a record or the DVD settings are applied, as neither sets every field.
constexpr double kNtscFrameRate = 30000.0 / 1001.0;
constexpr double kPalFrameRate = 25.0;
constexpr uint32_t kFormatSelector = 8;
constexpr int32_t kYV12Bits = 12;
constexpr int32_t kBitsPerSample = 16;

// Everything a fill routine writes that does not come from the user's choices.
void setFixedValues(EncodeParam& param)
{
    // Zero means constant rate, for which the codec table also writes "vminrate" when the encoder
    // is constrained, as for DVD.
    param.video.bIsVBR = 0;
    param.video.dwCompression = "YV12"_fcc;
    param.video.nBitsDepth = kYV12Bits;
    param.video.dwFormat = kFormatSelector;
    param.audio.nBitsPerSample = kBitsPerSample;
    // Turns both streams on again in a block that is reused after one was disabled.
    param.bVideoDisable = 0;
    param.bAudioDisable = 0;
}

// Leaves the fields it does not name, such as the highest bit rate, the TV standard and the
// aspect, as the block held them.
void copyRecord(EncodeParam& param, const MediaParameter& record)
{
    param.dwFourCC = record.dwFourCC;
    param.video.dwFourCC = record.video.dwFourCC;
    param.video.nWidth = record.video.nWidth;
    param.video.nHeight = record.video.nHeight;
    param.video.dFrameRate = record.video.dFrameRate;
    param.video.nBitrate = record.video.nBitrate;
    param.audio.dwFourCC = record.audio.dwFourCC;
    param.audio.nSampleRate = record.audio.nSampleRate;
    param.audio.nChannels = record.audio.nChannels;
    param.audio.nBitrate = record.audio.nBitrate;
}

}  // namespace

void InitEncParam(EncodeParam* param)
{
    if (!param)
        return;
    *param = EncodeParam{};
    setFixedValues(*param);
    param->video.dwFourCC = "Xvid"_fcc;
    param->video.nWidth = 720;
    param->video.nHeight = 480;
    param->video.dFrameRate = kNtscFrameRate;
    param->video.nBitrate = 5'000'000;
    param->video.nMaxBitrate = 6'000'000;
    param->video.nResizeStyle = 1;
    param->video.nInterpolation = 0;
    param->video.dwNorm = kNormNTSC;
    param->video.dwAspect = kAspect4x3;
    param->audio.dwFourCC = "AAC "_fcc;
    param->audio.nSampleRate = 48000;
    param->audio.nChannels = 2;
    param->audio.nBitrate = 320'000;
    param->dwFourCC = "MOV "_fcc;
}

void setEncParam(EncodeParam* param, const std::optional<MediaParameter>& record)
{
    // Without a record the block stays as it was and is not checked.
    if (!param || !record)
        return;
    copyRecord(*param, *record);
    checkEncodeParam(param);
}

EncodeParam convertMediaParameterToEncodeParam(const MediaParameter& record)
{
    EncodeParam param;
    // The block has no defined content until this call, so it must come before the copy.
    InitEncParam(&param);
    // Replaces the default of 1 just set.
    param.video.nResizeStyle = 0;
    copyRecord(param, record);
    checkEncodeParam(&param);
    return param;
}

void flushDVDEncodeParam(EncodeParam* param, const ExportRequest::DVD& request)
{
    if (!param) {
        WriteLog(QStringLiteral("flushDVDEncodeParam parameter is NULL"));
        return;
    }
    // The block is not cleared first, so its tags and codec extras survive.
    setFixedValues(*param);
    param->dwFourCC = "mpg2"_fcc;
    param->video.dwFourCC = "MP2V"_fcc;
    param->video.nInterpolation = 2;
    param->video.nResizeStyle = 0;
    param->audio.dwFourCC = "AC3 "_fcc;
    param->audio.nSampleRate = 48000;
    param->audio.nChannels = 2;

    param->video.dwAspect = request.aspect4x3 ? kAspect4x3 : kAspect16x9;
    const bool pal = request.pal;
    param->video.nWidth = 720;
    param->video.nHeight = pal ? 576 : 480;
    param->video.dFrameRate = pal ? kPalFrameRate : kNtscFrameRate;
    param->video.dwNorm = pal ? kNormPAL : kNormNTSC;
    switch (request.quality) {
    case 2:
        param->video.nBitrate = 8'000'000;
        param->audio.nBitrate = 448'000;
        break;
    case 1:
        param->video.nBitrate = 6'000'000;
        param->audio.nBitrate = 320'000;
        break;
    // Takes quality 0 and any value other than 1 and 2.
    default:
        param->video.nBitrate = 4'000'000;
        param->audio.nBitrate = 192'000;
        break;
    }
    // A fifth above the average: 9,600,000, 7,200,000 or 4,800,000, each under the codec table's
    // DVD limit of 9,800,000. Rounded, because 1.2 has no exact binary form.
    param->video.nMaxBitrate = static_cast<int32_t>(std::lround(param->video.nBitrate * 1.2));
}

int32_t checkEncodeParam(EncodeParam* param)
{
    // Registers on each call, so callers need no set-up of their own.
    registerExportComponents();
    ComPtr<ICheckEncParams> checker;
    if (CoCreateInstance(CLSID_CCheckEncParams, IID_ICheckEncParams, checker.putVoid()) != NLE_OK) {
        WriteLog(QStringLiteral("the parameter checker could not be made"));
        return NLE_NOT_FOUND;
    }
    return checker->CheckParam(param);
}

std::pair<int, int> displayAspect(const EncodeParam& param)
{
    // The aspect field counts only for DVD, whose 720-wide frame serves both shapes; other blocks
    // also carry 4:3 from the defaults, whatever their size.
    if (param.dwFourCC == "mpg2"_fcc && param.video.dwAspect == kAspect16x9)
        return {16, 9};
    if (param.dwFourCC == "mpg2"_fcc && param.video.dwAspect == kAspect4x3)
        return {4, 3};
    // For 1920x1080 the divisor is 120, giving 16:9. A size of 0x0 has the divisor 0, which the
    // lower bound of 1 keeps out of the division.
    const int divisor = std::max(1, std::gcd(param.video.nWidth, param.video.nHeight));
    return {param.video.nWidth / divisor, param.video.nHeight / divisor};
}
