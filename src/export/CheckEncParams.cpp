// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/CheckEncParams.h"

#include "export/CodecTable.h"
#include "model/core/GlobalData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/pixdesc.h>
}

namespace {

// Adjusts an export's encoding parameters in place so that they fit the chosen container and
// encoders. CheckParam looks up the three table entries, rejects the request if a needed one is
// absent, and then passes the video and audio parts to the correct... helpers. Each allowed...
// helper collects the values an encoder accepts, from the codec table or from FFmpeg's encoder
// description, and an empty frame rate or sample rate list means no restriction. The order of
// calls matters: the frame rate comes before the size, and the audio bit rate after the sample
// rate and channel count it depends on.
constexpr double kLowestFrameRate = 1.0;
constexpr double kHighestFrameRate = 60.0;
constexpr int kSmallestSide = 16;
constexpr int kDefaultWidth = 720;
constexpr int kDefaultHeight = 480;
constexpr int kDefaultSampleRate = 48000;
constexpr int kDefaultChannels = 2;

// Gives null when the FFmpeg in use has no encoder of that name, so callers test the result before
// reading its lists.
const AVCodec* encoder(const char* name)
{
    return avcodec_find_encoder_by_name(name);
}

// The rates a video encoder takes: the table's, else the encoder's own list; empty for any.
std::vector<FrameRate> allowedFrameRates(const VideoCodecEntry& entry)
{
    if (!entry.frameRates.empty())
        return entry.frameRates;
    std::vector<FrameRate> rates;
    if (const AVCodec* codec = encoder(entry.encoder); codec && codec->supported_framerates) {
        // FFmpeg ends this list with a zero fraction, so a zero numerator stops the loop.
        for (const AVRational* rate = codec->supported_framerates; rate->num; ++rate)
            rates.push_back({rate->num, rate->den});
    }
    return rates;
}

// Any rate within the limits, made exact where it stands for a 1000/1001 television rate
// (23.976, 29.97, 59.94) and kept to thousandths otherwise, so that it is a fraction every
// encoder's time base holds.
double freeFrameRate(double rate)
{
    // Clamping comes first, so a request of 120 becomes 60 and one of 0.2 becomes 1 before the
    // television rates are compared.
    rate = std::clamp(rate, kLowestFrameRate, kHighestFrameRate);
    for (const int whole : {24, 30, 60}) {
        const double television = whole * 1000.0 / 1001.0;
        // The tolerance is narrower than the gap between a television rate and its whole
        // neighbour: 23.98 is 0.004 from 24000/1001 and snaps to it, while 24 is 0.024 away and
        // stays 24.
        if (std::abs(rate - television) < 0.01)
            return television;
    }
    return std::round(rate * 1000.0) / 1000.0;
}

// Needs a non-empty list, because the result of min_element is dereferenced. Of two equally near
// rates the one listed first wins.
double nearestFrameRate(double rate, const std::vector<FrameRate>& allowed)
{
    const auto distance = [rate](FrameRate r) { return std::abs(r.value() - rate); };
    return std::min_element(allowed.begin(), allowed.end(),
                            [&](FrameRate a, FrameRate b) { return distance(a) < distance(b); })
        ->value();
}

void correctFrameRate(VideoParam& video, const VideoCodecEntry& entry)
{
    // Zero, negative, infinite and NaN rates all count as not given and become 25, so the
    // comparisons that follow work on a real number.
    const double asked = std::isfinite(video.dFrameRate) && video.dFrameRate > 0 ? video.dFrameRate : 25.0;
    const std::vector<FrameRate> allowed = allowedFrameRates(entry);
    video.dFrameRate = allowed.empty() ? freeFrameRate(asked) : nearestFrameRate(asked, allowed);
}

// Picks the listed size with the smallest sum of width and height differences. For 1280x720 with
// 720x480 and 1920x1080 listed, the sums are 800 and 1000, so 720x480 is taken. Equal sums go to
// the earlier entry, so the order of the table matters.
void applyFixedFormat(VideoParam& video, const std::vector<FixedVideoFormat>& formats)
{
    const auto distance = [&video](const FixedVideoFormat& f) {
        return std::abs(f.width - video.nWidth) + std::abs(f.height - video.nHeight);
    };
    const FixedVideoFormat& nearest = *std::min_element(
        formats.begin(), formats.end(), [&](const auto& a, const auto& b) { return distance(a) < distance(b); });
    video.nWidth = nearest.width;
    video.nHeight = nearest.height;
    // The requested rate plays no part in the choice; a format with its own rate replaces the one
    // correctFrameRate has set, which is why the size is corrected after the rate. A format
    // without one leaves it alone.
    if (nearest.rate)
        video.dFrameRate = nearest.rate->value();
}

// Rounds down to a multiple of `step`, never below the smallest side.
int alignedSide(int side, int step)
{
    // The minimum is itself rounded up to a multiple of the step, so the result stays aligned even
    // when the minimum applies.
    const int smallest = (kSmallestSide + step - 1) / step * step;
    return std::max(side / step * step, smallest);
}

void correctSize(VideoParam& video, const VideoCodecEntry& entry)
{
    // Fixed formats bypass the scaling and alignment below, since the listed sizes are used
    // exactly as they stand.
    if (!entry.fixedFormats.empty()) {
        applyFixedFormat(video, entry.fixedFormats);
        return;
    }
    // One unusable side replaces both, so a valid width is not paired with an unrelated default
    // height.
    if (video.nWidth <= 0 || video.nHeight <= 0) {
        video.nWidth = kDefaultWidth;
        video.nHeight = kDefaultHeight;
    }
    // A picture larger than the encoder or player takes is scaled down whole, keeping its shape.
    long long width = video.nWidth;
    // The 64-bit type keeps the products below from overflowing with large sides.
    long long height = video.nHeight;
    if (width > entry.maxWidth) {
        height = height * entry.maxWidth / width;
        width = entry.maxWidth;
    }
    // Works on the already reduced size, so both limits hold at the end. With a limit of
    // 1920x1080, 4000x3000 first becomes 1920x1440 and then 1440x1080.
    if (height > entry.maxHeight) {
        width = width * entry.maxHeight / height;
        height = entry.maxHeight;
    }
    // Chroma planes of a subsampled picture need whole samples: even sizes for 4:2:0.
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(av_get_pix_fmt(entry.pixelFormat));
    // The descriptor holds the chroma reduction as a power of two: a shift of 1 gives steps of 2,
    // a shift of 0 steps of 1. An unknown pixel format name yields no descriptor, and even sides
    // are then assumed.
    const int horizontal = format ? 1 << format->log2_chroma_w : 2;
    const int vertical = format ? 1 << format->log2_chroma_h : 2;
    // The limit is rounded down to the step as well, so that capping cannot undo the alignment: a
    // limit of 1919 with step 2 allows 1918. Where the limit is below the smallest side, the limit
    // wins.
    video.nWidth = std::min(alignedSide(int(width), horizontal), entry.maxWidth / horizontal * horizontal);
    video.nHeight = std::min(alignedSide(int(height), vertical), entry.maxHeight / vertical * vertical);
}

// Leaves both bit rates untouched for encoders that do not use them.
void correctVideoBitrate(VideoParam& video, const VideoCodecEntry& entry)
{
    if (entry.bitrateUse == VideoBitrateUse::Unused)
        return;
    video.nBitrate = std::clamp(video.nBitrate, entry.minBitrate, entry.maxBitrate);
    // The peak may not fall below the average. The average must be clamped first, as that keeps
    // the lower bound here from exceeding the upper one.
    if (entry.bitrateUse == VideoBitrateUse::Constrained)
        video.nMaxBitrate = std::clamp(video.nMaxBitrate, video.nBitrate, entry.maxBitrate);
}

// The sample rates an audio encoder takes in the container; empty for any.
std::vector<int> allowedSampleRates(const AudioCodecEntry& entry, const ContainerEntry& container)
{
    std::vector<int> rates = entry.sampleRates;
    if (rates.empty()) {
        // The encoder's own list is consulted only when the table has none; it ends with a zero.
        if (const AVCodec* codec = encoder(entry.encoder); codec && codec->supported_samplerates) {
            for (const int* rate = codec->supported_samplerates; *rate; ++rate)
                rates.push_back(*rate);
        }
    }
    if (container.sampleRates.empty())
        return rates;
    if (rates.empty())
        return container.sampleRates;
    std::vector<int> both;
    std::copy_if(rates.begin(), rates.end(), std::back_inserter(both), [&container](int rate) {
        return std::find(container.sampleRates.begin(), container.sampleRates.end(), rate)
               != container.sampleRates.end();
    });
    // With no rate in common the container's list decides, so a restricted container never ends up
    // with an empty list, which would mean any rate.
    return both.empty() ? container.sampleRates : both;
}

// The nearest of `allowed`, the higher one of two equally near.
int nearest(int value, const std::vector<int>& allowed)
{
    // The list must not be empty. For 46050 between 44100 and 48000 both gaps are 1950, and 48000
    // is chosen.
    int best = allowed.front();
    for (const int candidate : allowed) {
        const long long gap = std::llabs(static_cast<long long>(candidate) - value);
        const long long bestGap = std::llabs(static_cast<long long>(best) - value);
        if (gap < bestGap || (gap == bestGap && candidate > best))
            best = candidate;
    }
    return best;
}

// The channel counts an audio encoder takes in the container, smallest first.
std::vector<int> allowedChannels(const AudioCodecEntry& entry, const ContainerEntry& container)
{
    const int most = std::min(entry.maxChannels, container.maxChannels);
    std::vector<int> counts;
    if (const AVCodec* codec = encoder(entry.encoder); codec && codec->ch_layouts) {
        for (const AVChannelLayout* layout = codec->ch_layouts; layout->nb_channels; ++layout) {
            if (layout->nb_channels <= most)
                counts.push_back(layout->nb_channels);
        }
    }
    // Reached when the encoder lists no layouts or only ones with too many channels; every count
    // up to the limit is then offered.
    if (counts.empty()) {
        for (int count = 1; count <= most; ++count)
            counts.push_back(count);
    }
    // channelCount relies on ascending order, and different layouts can share a channel count,
    // hence the removal of duplicates.
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    return counts;
}

// The asked count when the encoder takes it, else the most it takes below it (a down-mix),
// else the fewest it takes.
int channelCount(int asked, const std::vector<int>& allowed)
{
    // Starting from the smallest count covers requests below the whole list. With 1, 2 and 6
    // allowed, 5 gives 2; with 2 and 6 allowed, 1 gives 2.
    int chosen = allowed.front();
    for (const int count : allowed) {
        if (count <= asked)
            chosen = count;
    }
    return chosen;
}

// Uses the sample rate and channel count as already corrected; with the values first asked for,
// the result could belong to another format.
void correctAudioBitrate(AudioParam& audio, const AudioCodecEntry& entry)
{
    // Here the rate follows from the sample format: 48000 Hz, 2 channels and 16 bits give 1536000.
    // A missing sample size counts as 16 bits.
    if (entry.bitrateFromFormat) {
        const int bits = audio.nBitsPerSample > 0 ? audio.nBitsPerSample : 16;
        audio.nBitrate = audio.nSampleRate * audio.nChannels * bits;
        return;
    }
    const std::vector<int>& listed = audio.nSampleRate < 32000 && !entry.lowSampleRateBitrates.empty()
                                         ? entry.lowSampleRateBitrates
                                         : entry.bitrates;
    if (!listed.empty()) {
        audio.nBitrate = nearest(audio.nBitrate, listed);
        return;
    }
    const int least = std::max(entry.minBitrate, entry.minBitratePerChannel * audio.nChannels);
    int most = entry.maxBitrate;
    // A per-channel maximum of zero means that only the overall maximum applies.
    if (entry.maxBitratePerChannel)
        most = std::min(most, entry.maxBitratePerChannel * audio.nChannels);
    // The per-channel minimum can exceed the maximum: 32000 for each of 6 channels is 192000
    // against a maximum of, say, 160000. Lowering the minimum to the maximum keeps the bounds in
    // the order std::clamp requires, and the result is 160000.
    audio.nBitrate = std::clamp(audio.nBitrate, std::min(least, most), most);
}

void correctAudio(AudioParam& audio, const AudioCodecEntry& entry, const ContainerEntry& container)
{
    if (audio.nSampleRate <= 0)
        audio.nSampleRate = kDefaultSampleRate;
    // An empty list leaves the requested rate as it is.
    if (const std::vector<int> rates = allowedSampleRates(entry, container); !rates.empty())
        audio.nSampleRate = nearest(audio.nSampleRate, rates);
    audio.nChannels =
        channelCount(audio.nChannels > 0 ? audio.nChannels : kDefaultChannels, allowedChannels(entry, container));
    correctAudioBitrate(audio, entry);
}

}  // namespace

int32_t CheckEncParams::CheckParam(EncodeParam* param)
{
    if (!param)
        return NLE_INVALID_ARG;
    const ContainerEntry* container = CodecTable::container(param->dwFourCC);
    const VideoCodecEntry* video = CodecTable::video(param->video.dwFourCC);
    const AudioCodecEntry* audio = CodecTable::audio(param->audio.dwFourCC);
    // A disabled stream may have an unknown codec, but the container must always be known. The
    // check comes before any correction, so a rejected request keeps its values, and the entries
    // dereferenced below are known to exist.
    if (!container || (!param->bVideoDisable && !video) || (!param->bAudioDisable && !audio)) {
        WriteLog(QStringLiteral("parameter check: no encoder for container \"%1\", video \"%2\", audio \"%3\"")
                     .arg(param->dwFourCC.text(), param->video.dwFourCC.text(), param->audio.dwFourCC.text()));
        return NLE_NOT_FOUND;
    }
    if (!param->bVideoDisable) {
        correctFrameRate(param->video, *video);
        correctSize(param->video, *video);
        correctVideoBitrate(param->video, *video);
    }
    if (!param->bAudioDisable)
        correctAudio(param->audio, *audio, *container);
    return NLE_OK;
}
