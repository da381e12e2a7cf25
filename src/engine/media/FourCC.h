// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

extern "C" {
struct AVCodecParameters;
struct AVFormatContext;
}

namespace engine::FourCC {

// `text` (four characters, shorter ones padded with blanks) as a code, lowest byte first.
uint32_t fromText(const QString& text);
// The code as four characters, lowest byte first.
QString toText(uint32_t code);

// The code of a stream's codec: the tag the container stores when it is four printable
// characters, else the usual code of the codec (for example "avc1", "mp4a", "lpcm").
uint32_t ofCodec(const AVCodecParameters& codec);
// The code of a file's container: the major brand of MP4 and MOV files, else the
// usual code of the format (for example "MP3 ", "WAVE", "PNG ").
uint32_t ofContainer(const AVFormatContext& context);

}  // namespace engine::FourCC
