// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/FourCC.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

// The encoder's parameter block. The converter, the parameter checker, the size estimate and
// the DVD builder take it whole (19,712 bytes), and its video and audio parts travel as blocks
// of 6,228 and 6,192 bytes, so its layout is fixed: little-endian integers, doubles at 4-byte
// boundaries, offsets checked below.

#pragma pack(push, 4)

struct WMV_VideoParamEx {
    int32_t m_Quality;
    int32_t m_VBRType;
    int32_t m_MaxBuffer;
    int32_t m_IFrameInterval;
};

struct VC1_VideoParamEx {
    uint32_t dwProfile;
    uint32_t dwComplexityLevel;
    uint32_t dwQP;
    uint32_t dwMaxKeyFrameDistance;
    uint32_t dwNumOfBFrames;
    uint32_t dwRateControlMode;
    uint32_t dwVBVBufferInBytes;
    double dPeakBitRate;
};

struct Xvid_EncodeParamEx {
    int32_t Quality;
    int32_t VHQMODE;
};

// Codec settings of a video encoder; nothing in the editor fills them (they stay zero).
struct VideoParamEx {
    FourCC dwFourCC;
    union {
        WMV_VideoParamEx m_wmvParamEx;
        VC1_VideoParamEx m_vc1ParamEx;
        Xvid_EncodeParamEx m_xvidParamEx;
        int32_t reserved[1024];
    };
};

struct AudioParamEx {
    FourCC dwFourCC;
    union {
        int32_t reserved[512];
    };
};

struct EncodeParamEx {
    FourCC dwFourCC;
    int32_t useflg;
    int32_t m_TwoPass;
    VideoParamEx videoEx;
    AudioParamEx audioEx;
};

struct VideoParam {
    FourCC dwFourCC;         // video codec
    int32_t nWidth;          // pixels
    int32_t nHeight;         // pixels
    double dFrameRate;       // frames per second
    int32_t nBitrate;        // bits per second
    int32_t bIsVBR;          // variable bit rate when non-zero
    int32_t nMaxBitrate;     // bits per second
    int32_t nResizeStyle;    // how the picture is fitted to the frame
    int32_t nInterpolation;  // scaling interpolation
    FourCC dwCompression;    // raw picture format handed to the encoder ("YV12")
    int32_t nBitsDepth;      // bits per pixel of that format (12)
    uint32_t dwFormat;       // format selector (8)
    uint32_t dwNorm;         // kNormPAL or kNormNTSC
    uint32_t dwAspect;       // kAspect4x3 or kAspect16x9
    int32_t bFieldEnc;       // interlaced encoding when non-zero
    EncodeParamEx VideoParamEx;
};

struct AudioParam {
    FourCC dwFourCC;      // audio codec
    int32_t nSampleRate;  // samples per second
    int32_t nChannels;
    int32_t nBitrate;  // bits per second
    int32_t bIsVBR;
    int32_t nMaxBitrate;
    int32_t nBitsPerSample;  // 16
    EncodeParamEx AudioParamEx;
};

// Tags; 260 zero-terminated 32-bit characters each.
struct MetaDataInfo {
    wchar_t szArtist[260];
    wchar_t szTitle[260];
    wchar_t szTrackNumber[260];
    wchar_t szAlbum[260];
    wchar_t szDate[260];
    wchar_t szGenre[260];
    wchar_t szPublisher[260];
};

struct EncodeParam {
    VideoParam video;
    AudioParam audio;
    int32_t bVideoDisable;  // no video stream when non-zero
    int32_t bAudioDisable;  // no audio stream when non-zero
    FourCC dwFourCC;        // container
    MetaDataInfo metaDataInfo;
};

#pragma pack(pop)

// Values of VideoParam::dwNorm and dwAspect.
inline constexpr uint32_t kNormPAL = 1;   // 576 lines, 25 fps
inline constexpr uint32_t kNormNTSC = 2;  // 480 lines, 29.97 fps
inline constexpr uint32_t kAspect4x3 = 2;
inline constexpr uint32_t kAspect16x9 = 3;

static_assert(sizeof(wchar_t) == 4, "tags are 32-bit characters");
static_assert(std::is_standard_layout_v<EncodeParam> && std::is_trivial_v<EncodeParam>);
static_assert(sizeof(VideoParamEx) == 4100 && sizeof(AudioParamEx) == 2052);
static_assert(sizeof(EncodeParamEx) == 6164 && offsetof(EncodeParamEx, videoEx) == 12
              && offsetof(EncodeParamEx, audioEx) == 4112);
static_assert(offsetof(VC1_VideoParamEx, dPeakBitRate) == 28);
static_assert(sizeof(VideoParam) == 6228 && offsetof(VideoParam, dFrameRate) == 12
              && offsetof(VideoParam, dwCompression) == 40 && offsetof(VideoParam, bFieldEnc) == 60
              && offsetof(VideoParam, VideoParamEx) == 64);
static_assert(sizeof(AudioParam) == 6192 && offsetof(AudioParam, nBitsPerSample) == 24
              && offsetof(AudioParam, AudioParamEx) == 28);
static_assert(sizeof(MetaDataInfo) == 7280 && offsetof(MetaDataInfo, szPublisher) == 6240);
static_assert(sizeof(EncodeParam) == 19712 && offsetof(EncodeParam, audio) == 6228
              && offsetof(EncodeParam, bVideoDisable) == 12420 && offsetof(EncodeParam, dwFourCC) == 12428
              && offsetof(EncodeParam, metaDataInfo) == 12432);
