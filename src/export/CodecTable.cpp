// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/CodecTable.h"

#include "model/core/GlobalData.h"

#include <algorithm>

namespace {

// Turns an encoder parameter block into the property list that MLT's avformat consumer takes,
// driven by three constant tables of containers, video codecs and audio codecs. Small builder
// functions make the entries that share settings or differ from the struct defaults. A conversion
// looks up the block's codes, then writes the muxer's properties, the video's and the audio's in
// that order, and a name set twice keeps its last value. Limits in the entries are data for
// callers that read the tables; the conversion itself applies only the highest rate of a
// constrained encoder.
constexpr FrameRate kNtscFilm{24000, 1001};
constexpr FrameRate kNtsc{30000, 1001};
constexpr FrameRate kNtscDouble{60000, 1001};
constexpr FrameRate kPal{25, 1};

// The frame rates MPEG-1 and MPEG-2 video code without extensions.
const std::vector<FrameRate> kMpegFrameRates = {kNtscFilm, {24, 1}, kPal,        kNtsc,
                                                {30, 1},   {50, 1}, kNtscDouble, {60, 1}};

// An MPEG-2 program stream for DVD: at most 9.8 Mbit/s of video in a 224 KiB buffer.
constexpr int kDvdMaxVideoBitrate = 9'800'000;
// In bits, as "vbufsize" takes it: 224 x 1024 x 8 = 1,835,008.
constexpr int kDvdVideoBuffer = 1'835'008;

// The values after the options are the allowed sample rates and the most channels. An empty pair
// of braces before a number therefore means any sample rate, and an entry that stops earlier
// allows 8 channels.
const std::vector<ContainerEntry> kContainers = {
    {"MP4 "_fcc, "mp4", {{"movflags", "+faststart"}}},
    {"MMP4"_fcc, "mp4", {{"movflags", "+faststart"}}},
    {"MOV "_fcc, "mov", {{"movflags", "+faststart"}}},
    {"M4V "_fcc, "ipod", {{"movflags", "+faststart"}}, {}, 6},
    {"PSP "_fcc, "psp", {}, {}, 2},
    {"AVI "_fcc, "avi", {}},
    {"WMV "_fcc, "asf", {}, {}, 2},
    {"MKV "_fcc, "matroska", {}},
    {"FLV "_fcc, "flv", {}, {44100, 22050, 11025}, 2},
    {"WEBM"_fcc, "webm", {}},
    {"3GP "_fcc, "3gp", {}, {}, 2},
    {"TS  "_fcc, "mpegts", {}},
    {"OGV "_fcc, "ogg", {}},
    {"DV  "_fcc, "dv", {}, {48000, 44100, 32000}, 2},
    {"MPG "_fcc, "mpeg", {}, {}, 2},
    {"VOB "_fcc, "vob", {}, {}, 6},
    {"mpg2"_fcc, "dvd", {{"muxrate", "10080000"}, {"packetsize", "2048"}}, {48000}, 6},
};

// x264 keeps a picture and its analysis for each frame it looks ahead, about 7 MB at 1080p;
// 10 frames of look-ahead rather than its preset's 40 hold 200 MB less for the same bit rate
// (at 8 Mb/s 1080p its pictures come within a hundredth of a dB of 20 frames'). Its look-ahead
// runs on a thread of its own, buffering its B-frames and one more (30 MB at 1080p): on the
// thread handing it the pictures it held up a 1080p export by a quarter.
constexpr const char* kX264LookAhead = "10";

// The options come by value because the look-ahead is added to them before they move into the
// entry.
VideoCodecEntry x264(FourCC code, std::vector<ConsumerOption> options)
{
    // Added last, so it replaces a look-ahead that an entry passes itself: properties are set in
    // list order and the last value stays.
    options.emplace_back("rc-lookahead", kX264LookAhead);
    return {code, "libx264", "yuv420p", std::move(options)};
}

// The most a decoder takes: bits per second and picture size.
struct DecoderLimits {
    int bitrate;
    int width;
    int height;
};

// Changes only the upper limits of its own copy; the least bit rate keeps the struct's default of
// 64,000.
VideoCodecEntry limited(VideoCodecEntry entry, DecoderLimits limits)
{
    entry.maxBitrate = limits.bitrate;
    entry.maxWidth = limits.width;
    entry.maxHeight = limits.height;
    return entry;
}

// H.264 for a player that decodes no more than `limits`.
VideoCodecEntry deviceX264(FourCC code, const char* profile, const char* level, DecoderLimits limits)
{
    return limited(x264(code, {{"vprofile", profile}, {"vlevel", level}}), limits);
}

// MPEG-4 part 2 (simple profile: the encoder makes no B-frames unless asked) for a player.
VideoCodecEntry deviceMpeg4(FourCC code, DecoderLimits limits)
{
    return limited({code, "mpeg4", "yuv420p", {}}, limits);
}

VideoCodecEntry mpegVideo(FourCC code, const char* encoder, DecoderLimits limits,
                          std::vector<ConsumerOption> options = {})
{
    VideoCodecEntry entry = limited({code, encoder, "yuv420p", std::move(options)}, limits);
    // Copied while kVideoCodecs is being built, so kMpegFrameRates must stay defined above that
    // table: objects in one source file are initialised from top to bottom.
    entry.frameRates = kMpegFrameRates;
    return entry;
}

VideoCodecEntry dvdVideo()
{
    VideoCodecEntry entry{"MP2V"_fcc, "mpeg2video", "yuv420p", {}};
    // Makes setVideo write the highest rate and the buffer size as well as the average, so
    // bufferSize must be set for this use.
    entry.bitrateUse = VideoBitrateUse::Constrained;
    entry.minBitrate = 1'000'000;
    entry.maxBitrate = kDvdMaxVideoBitrate;
    entry.bufferSize = kDvdVideoBuffer;
    // The key frame distance follows the TV standard so that both last about 0.6 s: 15 frames at
    // 25 fps, 18 at 29.97 fps.
    entry.fixedFormats = {{720, 576, kPal, {{"g", "15"}}}, {720, 480, kNtsc, {{"g", "18"}}}};
    return entry;
}

VideoCodecEntry dvVideo()
{
    VideoCodecEntry entry{"dvsd"_fcc, "dvvideo", "yuv420p", {}};
    entry.bitrateUse = VideoBitrateUse::Unused;
    // These options are set after the entry's pixel format and replace it: a 720x480 block ends
    // with "yuv411p", a 720x576 block with "yuv420p".
    entry.fixedFormats = {{720, 480, kNtsc, {{"pix_fmt", "yuv411p"}}}, {720, 576, kPal, {{"pix_fmt", "yuv420p"}}}};
    return entry;
}

VideoCodecEntry h263Video()
{
    VideoCodecEntry entry{"H263"_fcc, "h263", "yuv420p", {}};
    // The empty rate ties no frame rate to a size, and the empty options add nothing; only the
    // sizes are restricted.
    entry.fixedFormats = {
        {128, 96, {}, {}}, {176, 144, {}, {}}, {352, 288, {}, {}}, {704, 576, {}, {}}, {1408, 1152, {}, {}}};
    return entry;
}

VideoCodecEntry proRes422()
{
    VideoCodecEntry entry{
        "apcn"_fcc, "prores_ks", "yuv422p10le", {{"vprofile", "standard"}, {"vendor", "apl0"}, {"vtag", "apcn"}}};
    // No "vb" is written, so the block's bit rate has no effect on this encoder's properties.
    entry.bitrateUse = VideoBitrateUse::Unused;
    return entry;
}

// A lookup returns the first entry with a code, so codes must be unique here. They are compared in
// full, including the space that pads a short one such as "M2V ".
const std::vector<VideoCodecEntry> kVideoCodecs = {
    x264("H264"_fcc, {{"vprofile", "main"}}),
    x264("HAVC"_fcc, {{"vprofile", "high"}}),
    x264("M264"_fcc, {{"vprofile", "high"}}),
    deviceX264("I264"_fcc, "baseline", "3.0", {2'500'000, 640, 480}),
    deviceX264("A264"_fcc, "main", "3.1", {5'000'000, 1280, 720}),
    deviceX264("P264"_fcc, "main", "3.0", {4'000'000, 720, 480}),
    deviceX264("S264"_fcc, "high", "4.1", {25'000'000, 1920, 1080}),
    {"Xvid"_fcc, "libxvid", "yuv420p", {}},
    {"FMP4"_fcc, "mpeg4", "yuv420p", {}},
    deviceMpeg4("IMP4"_fcc, {2'500'000, 640, 480}),
    deviceMpeg4("PMP4"_fcc, {1'500'000, 480, 272}),
    {"MJPG"_fcc, "mjpeg", "yuvj420p", {}},
    {"WMV2"_fcc, "wmv2", "yuv420p", {}},
    {"FLV1"_fcc, "flv", "yuv420p", {}},
    h263Video(),
    {"VP80"_fcc, "libvpx", "yuv420p", {{"deadline", "good"}, {"cpu-used", "4"}}},
    {"VP90"_fcc, "libvpx-vp9", "yuv420p", {{"deadline", "good"}, {"cpu-used", "4"}, {"row-mt", "1"}}},
    {"HVC1"_fcc, "libx265", "yuv420p", {{"vpreset", "fast"}, {"vtag", "hvc1"}, {"x265-params", "log-level=error"}}},
    {"theo"_fcc, "libtheora", "yuv420p", {}},
    dvVideo(),
    mpegVideo("MPG1"_fcc, "mpeg1video", {50'000'000, 4095, 4095}),
    mpegVideo("M2V "_fcc, "mpeg2video", {80'000'000, 1920, 1152}),
    mpegVideo("HMP2"_fcc, "mpeg2video", {80'000'000, 1920, 1152},
              {{"mbd", "rd"}, {"vtrellis", "2"}, {"cmp", "2"}, {"subcmp", "2"}, {"bf", "2"}}),
    dvdVideo(),
    proRes422(),
};

AudioCodecEntry aac(FourCC code)
{
    AudioCodecEntry entry{code, "aac", {}};
    entry.maxBitrate = 512'000;
    // Both limits hold together: mono stops at 256,000 and stereo at 512,000, while six channels
    // would reach 1,536,000 and so stop at 512,000 too.
    entry.maxBitratePerChannel = 256'000;
    entry.maxChannels = 6;
    return entry;
}

AudioCodecEntry mp2Audio()
{
    AudioCodecEntry entry{"MP2A"_fcc, "mp2", {}};
    entry.maxBitrate = 384'000;
    // The highest rate above is this list's last value; below 32 kHz the second list applies,
    // which ends at 160,000.
    entry.bitrates = {32'000,  48'000,  56'000,  64'000,  80'000,  96'000,  112'000,
                      128'000, 160'000, 192'000, 224'000, 256'000, 320'000, 384'000};
    entry.lowSampleRateBitrates = {8'000,  16'000, 24'000, 32'000,  40'000,  48'000,  56'000,
                                   64'000, 80'000, 96'000, 112'000, 128'000, 144'000, 160'000};
    return entry;
}

AudioCodecEntry ac3Audio()
{
    AudioCodecEntry entry{"AC3 "_fcc, "ac3", {}};
    entry.maxBitrate = 640'000;
    // The least rate grows with the channels: six need 96,000, while for one or two the default of
    // 32,000 is already enough.
    entry.minBitratePerChannel = 16'000;
    entry.maxChannels = 6;
    return entry;
}

AudioCodecEntry pcmAudio()
{
    AudioCodecEntry entry{"PCM "_fcc, "pcm_s16le", {}};
    // The rate follows from the format, such as 48,000 x 2 x 16 = 1,536,000 bits per second, so
    // the default limit of 320,000 has no meaning here and setAudio writes no "ab".
    entry.bitrateFromFormat = true;
    entry.maxChannels = 8;
    return entry;
}

AudioCodecEntry wmaAudio()
{
    AudioCodecEntry entry{"WMA2"_fcc, "wmav2", {}};
    entry.minBitrate = 24'000;
    entry.sampleRates = {48000, 44100, 32000, 22050, 16000, 11025, 8000};
    return entry;
}

AudioCodecEntry vorbisAudio()
{
    AudioCodecEntry entry{"VORB"_fcc, "libvorbis", {}};
    entry.maxBitrate = 1'000'000;
    // Stereo thus ranges from 64,000 to 384,000; six channels start at 192,000 and stop at the
    // overall 1,000,000, since 6 x 192,000 is above it.
    entry.minBitratePerChannel = 32'000;
    entry.maxBitratePerChannel = 192'000;
    entry.maxChannels = 6;
    entry.sampleRates = {48000, 44100};
    return entry;
}

AudioCodecEntry opusAudio()
{
    AudioCodecEntry entry{"OPUS"_fcc, "libopus", {}};
    entry.maxBitrate = 510'000;
    entry.maxChannels = 6;
    return entry;
}

const std::vector<AudioCodecEntry> kAudioCodecs = {
    aac("AAC "_fcc), aac("MAAC"_fcc), {"MP3 "_fcc, "libmp3lame", {}}, mp2Audio(), ac3Audio(), pcmAudio(), wmaAudio(),
    vorbisAudio(),   opusAudio(),
};

// Works for any entry type with a code member. The pointer leads into the table itself, which is
// constant, so callers may keep it but must not free it.
template <class Entry>
const Entry* find(const std::vector<Entry>& entries, FourCC code)
{
    const auto found = std::find_if(entries.begin(), entries.end(), [code](const Entry& e) { return e.code == code; });
    return found == entries.end() ? nullptr : &*found;
}

void setOptions(ConsumerProperties& properties, const std::vector<ConsumerOption>& options)
{
    for (const auto& [name, value] : options)
        properties.set(name, value);
}

// The order matters: the entry's options may replace its pixel format, and the options of a
// matching fixed size may replace both.
void setVideo(ConsumerProperties& properties, const VideoParam& video, const VideoCodecEntry& entry)
{
    properties.set("vcodec", entry.encoder);
    properties.set("pix_fmt", entry.pixelFormat);
    setOptions(properties, entry.options);
    for (const FixedVideoFormat& format : entry.fixedFormats) {
        // Compares the size alone, not the frame rate. A size that matches no format adds no
        // options and is not an error here.
        if (format.width == video.nWidth && format.height == video.nHeight)
            setOptions(properties, format.options);
    }
    switch (entry.bitrateUse) {
    case VideoBitrateUse::Average: properties.set("vb", video.nBitrate); break;
    case VideoBitrateUse::Constrained:
        properties.set("vb", video.nBitrate);
        // A floor under the rate makes the encoder hold it even for simple pictures; a block of
        // variable rate goes without.
        if (!video.bIsVBR)
            properties.set("vminrate", video.nBitrate);
        // The inner maximum keeps the upper bound from falling below the lower one, which
        // std::clamp requires. For DVD at 8,000,000 with a highest rate of 9,600,000 the result is
        // 9,600,000; a highest rate of 12,000,000 gives 9,800,000, and one of 0 gives 8,000,000.
        properties.set("vmaxrate",
                       std::clamp(video.nMaxBitrate, video.nBitrate, std::max(video.nBitrate, entry.maxBitrate)));
        properties.set("vbufsize", entry.bufferSize);
        break;
    case VideoBitrateUse::Unused: break;
    }
}

void setAudio(ConsumerProperties& properties, const AudioParam& audio, const AudioCodecEntry& entry)
{
    properties.set("acodec", entry.encoder);
    setOptions(properties, entry.options);
    properties.set("frequency", audio.nSampleRate);
    properties.set("channels", audio.nChannels);
    if (!entry.bitrateFromFormat)
        properties.set("ab", audio.nBitrate);
}

}  // namespace

const std::vector<ContainerEntry>& CodecTable::containers()
{
    return kContainers;
}

const std::vector<VideoCodecEntry>& CodecTable::videoCodecs()
{
    return kVideoCodecs;
}

const std::vector<AudioCodecEntry>& CodecTable::audioCodecs()
{
    return kAudioCodecs;
}

const ContainerEntry* CodecTable::container(FourCC code)
{
    return find(kContainers, code);
}

const VideoCodecEntry* CodecTable::video(FourCC code)
{
    return find(kVideoCodecs, code);
}

const AudioCodecEntry* CodecTable::audio(FourCC code)
{
    return find(kAudioCodecs, code);
}

// Only the codes are checked. Sizes, sample rates, channels and average bit rates go through as
// they stand, so a block should have passed the parameter checker first.
std::optional<ConsumerProperties> CodecTable::consumerProperties(const EncodeParam& param)
{
    // The class name is needed in the call: the new variable is already in scope there and would
    // hide the function.
    const ContainerEntry* container = CodecTable::container(param.dwFourCC);
    // A disabled stream's code is not looked up, so an unknown code in it does no harm.
    const VideoCodecEntry* video = param.bVideoDisable ? nullptr : CodecTable::video(param.video.dwFourCC);
    const AudioCodecEntry* audio = param.bAudioDisable ? nullptr : CodecTable::audio(param.audio.dwFourCC);
    // Past this test a null video or audio entry can only mean that the stream is disabled, which
    // the branches below rely on.
    if (!container || (!param.bVideoDisable && !video) || (!param.bAudioDisable && !audio)) {
        WriteLog(QStringLiteral("no encoder for container \"%1\", video \"%2\", audio \"%3\"")
                     .arg(param.dwFourCC.text(), param.video.dwFourCC.text(), param.audio.dwFourCC.text()));
        return std::nullopt;
    }
    ConsumerProperties properties;
    properties.set("f", container->muxer);
    setOptions(properties, container->options);
    // A disabled stream is switched off explicitly with "vn" or "an" rather than just left out.
    if (video)
        setVideo(properties, param.video, *video);
    else
        properties.set("vn", 1);
    if (audio)
        setAudio(properties, param.audio, *audio);
    else
        properties.set("an", 1);
    return properties;
}
