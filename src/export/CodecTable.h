// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/ConsumerProperties.h"
#include "export/EncodeParam.h"

#include <optional>
#include <utility>
#include <vector>

// The one table from the records' four-character codes to what FFmpeg writes: the muxer, the
// encoders and their settings, named as MLT's avformat consumer takes them ("f", "vcodec",
// "acodec", "pix_fmt", "vtag" and FFmpeg options; a "v" or "a" in front keeps an option that
// both encoders know, such as "vprofile", to one of them). Every code that the profile list,
// the upload records and the DVD block use is here; a code that is not gives no entry.
// Every encoder and muxer named here is one that Debian 12's FFmpeg offers.

// A frame rate as a fraction (30000/1001 for 29.97).
struct FrameRate {
    int num;
    int den;
    constexpr double value() const { return double(num) / den; }
    friend constexpr bool operator==(FrameRate, FrameRate) = default;
};

// A consumer property: name and value.
using ConsumerOption = std::pair<const char*, const char*>;

// A size (and, when `rate` is set, a frame rate) that an encoder takes alone, with the
// settings that go with it.
struct FixedVideoFormat {
    int width;
    int height;
    std::optional<FrameRate> rate = {};
    std::vector<ConsumerOption> options = {};
};

// How a video encoder is given the block's bit rate.
enum class VideoBitrateUse {
    Average,      // "vb": the average
    Constrained,  // "vb", and "vmaxrate" from the block's highest rate with a fixed buffer; a
                  // block of constant rate also has "vb" as its least ("vminrate"), so its
                  // file is as large as its rate says, however simple the pictures
    Unused,       // the encoder sets its own rate (an intermediate codec)
};

struct VideoCodecEntry {
    FourCC code;
    const char* encoder;
    const char* pixelFormat;
    std::vector<ConsumerOption> options;
    VideoBitrateUse bitrateUse = VideoBitrateUse::Average;
    int minBitrate = 64'000;
    int maxBitrate = 100'000'000;
    int bufferSize = 0;  // bits, for VideoBitrateUse::Constrained
    int maxWidth = 4096;
    int maxHeight = 4096;
    std::vector<FixedVideoFormat> fixedFormats = {};  // empty: any size
    std::vector<FrameRate> frameRates = {};           // empty: the encoder's own list, or any rate
};

struct AudioCodecEntry {
    FourCC code;
    const char* encoder;
    std::vector<ConsumerOption> options;
    bool bitrateFromFormat = false;  // uncompressed: rate x channels x 16 bits
    int minBitrate = 32'000;
    int maxBitrate = 320'000;
    int minBitratePerChannel = 0;                 // when set, the least rate grows with the channels
    int maxBitratePerChannel = 0;                 // when set, the highest rate is limited per channel too
    std::vector<int> bitrates = {};               // when set, the only rates (from 32 kHz up)
    std::vector<int> lowSampleRateBitrates = {};  // the only rates below 32 kHz, when set
    int maxChannels = 2;
    std::vector<int> sampleRates = {};  // empty: the encoder's own list, or any rate
};

struct ContainerEntry {
    FourCC code;
    const char* muxer;
    std::vector<ConsumerOption> options;
    std::vector<int> sampleRates = {};  // empty: any the encoder takes
    int maxChannels = 8;
};

class CodecTable {
public:
    static const std::vector<ContainerEntry>& containers();
    static const std::vector<VideoCodecEntry>& videoCodecs();
    static const std::vector<AudioCodecEntry>& audioCodecs();

    // The entry of a code; null when the table lacks it.
    static const ContainerEntry* container(FourCC code);
    static const VideoCodecEntry* video(FourCC code);
    static const AudioCodecEntry* audio(FourCC code);

    // The avformat consumer's properties for the block: "f" with the muxer's settings, then
    // "vcodec", "pix_fmt" and the encoder's settings with "vb" (or "vn" when the block has no
    // video), then "acodec" and its settings with "frequency", "channels" and "ab" (or "an").
    // The picture's size and rate are the consumer's profile, which the converter sets. Empty,
    // with a log line, when the table lacks one of the block's codes.
    static std::optional<ConsumerProperties> consumerProperties(const EncodeParam& param);
};
