// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/media/FourCC.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

// A four-character code of a container, codec or raw picture format as the encoding records
// hold it: four ASCII characters in reading order in memory, the first in the lowest byte of
// the little-endian word ("Xvid" is 0x64697658), shorter codes padded with spaces ("AAC " is
// 0x20434141). It is a type of its own so that it never mixes with the export-type and task
// codes, which are plain integers with their first character in the highest byte.
struct FourCC {
    uint32_t word;

    // The code of `text`: its first four bytes over four spaces; an empty text gives four
    // spaces, and bytes past the fourth are left out.
    static constexpr FourCC fromText(std::string_view text)
    {
        uint32_t word = 0x20202020u;
        for (std::size_t i = 0; i < text.size() && i < 4; ++i) {
            const unsigned shift = 8 * static_cast<unsigned>(i);
            word = (word & ~(0xFFu << shift)) | (uint32_t(static_cast<uint8_t>(text[i])) << shift);
        }
        return FourCC{word};
    }

    // The four characters in reading order, for logs and messages.
    QString text() const { return engine::FourCC::toText(word); }

    friend constexpr bool operator==(FourCC, FourCC) = default;
};

static_assert(std::is_standard_layout_v<FourCC> && std::is_trivial_v<FourCC> && sizeof(FourCC) == 4);

// "MP4 "_fcc: the code of a literal, padded as fromText pads it.
constexpr FourCC operator""_fcc(const char* text, std::size_t length)
{
    return FourCC::fromText(std::string_view(text, length));
}
