// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"
#include "export/FourCC.h"
#include "player/ComponentFactory.h"

#include <cstdint>

// The converter: encodes a picture stream and a sound stream (given through its IVideoInput
// and IAudioInput) into one file, on a thread of its own, and reports through a callback.
inline constexpr ClassId CLSID_CMediaConverter = {
    {0x4d1c7a52, 0x63e0, 0x4b8f, {0x9a, 0x27, 0x1e, 0x5b, 0xc4, 0x80, 0x3d, 0x96}}};
inline constexpr GUID IID_IMediaConverter = {
    0x8b2f61d4, 0x0c57, 0x4e13, {0xa6, 0x4e, 0x72, 0xd9, 0x05, 0xbb, 0x18, 0x3a}};
inline constexpr GUID IID_IConverterSettings = {
    0xc37a90e5, 0x2b64, 0x4f1d, {0x8e, 0x0a, 0x5d, 0x41, 0x96, 0xf2, 0x7c, 0x0b}};

// Message kinds of the callback. Progress carries the progress record; the end and the
// failures carry none and one of them comes once, as the last message of a conversion (the
// disk-full failure when the disk holding the file had no room left). A stopped conversion
// sends nothing more.
inline constexpr int32_t kConvertMessageProgress = 0;
inline constexpr int32_t kConvertMessageEnd = 1;
inline constexpr int32_t kConvertMessageFailed = 2;
inline constexpr int32_t kConvertMessageDiskFull = 3;

// The progress record: 32-bit words, of which word 4 is the percentage done (0-100), words
// 7, 8, 9 the elapsed hours, minutes and seconds and words 11, 12, 13 the remaining ones.
struct ConvertProgressRecord {
    static constexpr int kPercent = 4;
    static constexpr int kElapsed = 7;
    static constexpr int kRemaining = 11;
    int32_t words[16] = {};
};

// Called on the converter's thread with the context given to SetCallBack; the third word is
// not used. The answer is not read.
using ConvertCallback = int32_t (*)(void* context, int32_t kind, int32_t unused, const int32_t* record);

// Stream kinds of the settings and the descriptor of one part of an encoding block: its codec
// code, its size in bytes and its address (the converter copies the part during the call).
inline constexpr int32_t kConvertStreamVideo = 2;
inline constexpr int32_t kConvertStreamAudio = 3;
struct StreamParamDescriptor {
    FourCC codec;
    int32_t size;
    const void* part;
};

// How the conversion is encoded: the container and the block's video and audio parts.
class IConverterSettings : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IConverterSettings; }

    virtual int32_t SetContainer(FourCC container) = 0;
    // A video part (kConvertStreamVideo, sizeof(VideoParam)) or an audio part
    // (kConvertStreamAudio, sizeof(AudioParam)); NLE_INVALID_ARG for anything else.
    virtual int32_t SetStreamParam(int32_t kind, const StreamParamDescriptor* descriptor) = 0;

protected:
    ~IConverterSettings() = default;
};

class IMediaConverter : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IMediaConverter; }

    virtual int32_t SetCallBack(ConvertCallback callback, void* context) = 0;
    // The output file, as a zero-terminated wide string.
    virtual int32_t SetOutputFile(const wchar_t* path) = 0;
    virtual int32_t GetSettings(IConverterSettings** settings) = 0;
    // The part of the streams to encode, in seconds; the end is clamped to the total length.
    virtual int32_t SetTimeRange(double start, double end) = 0;
    virtual int32_t SetTotalLength(double seconds) = 0;
    // Starts encoding on the converter's thread and returns at once; NLE_FAIL while one runs
    // or without a video input, path and settings.
    virtual int32_t Start() = 0;
    // Pause holds the encoder before its next frame until Resume.
    virtual int32_t Pause() = 0;
    virtual int32_t Resume() = 0;
    // Ends the conversion on a thread of its own and deletes the partial file; returns at once.
    virtual int32_t Stop() = 0;
    // Waits until the last conversion's thread is done (a stopped one's partial file deleted)
    // or has been given up as stalled; returns at once when none ran. Any thread but the
    // callback's.
    virtual int32_t WaitForEnd() = 0;

protected:
    ~IMediaConverter() = default;
};
