// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpaquePixels.h"

#include <algorithm>
#include <cstring>

namespace mltservices {
namespace {

// Values looked at before the scan may stop: large enough for the loop to vectorise, small
// enough that a transparent picture is found out early.
constexpr std::size_t kBlock = 256;

// `fold` (a bitwise and or or) of `count` words of `bytes` (unaligned), each `sizeof(Word)`
// bytes, from `start`. A whole block has a count the compiler knows, which is what lets it
// vectorise the loop.
template <typename Word, typename Fold>
Word foldOf(const uint8_t* bytes, std::size_t count, Word start, Fold fold)
{
    Word all = start;
    const auto word = [bytes](std::size_t index) {
        Word value;
        std::memcpy(&value, bytes + index * sizeof(Word), sizeof(Word));
        return value;
    };
    if (count == kBlock) {
        for (std::size_t index = 0; index < kBlock; ++index)
            all = fold(all, word(index));
        return all;
    }
    for (std::size_t index = 0; index < count; ++index)
        all = fold(all, word(index));
    return all;
}

template <typename Word>
Word andOf(const uint8_t* bytes, std::size_t count)
{
    return foldOf(bytes, count, static_cast<Word>(~Word{0}), [](Word all, Word value) { return Word(all & value); });
}

// The fourth byte of a pixel read as a word, whatever the byte order.
uint32_t alphaMask()
{
    static const uint32_t mask = [] {
        const uint8_t alpha[4] = {0, 0, 0, 0xff};
        uint32_t word = 0;
        std::memcpy(&word, alpha, sizeof word);
        return word;
    }();
    return mask;
}

}  // namespace

bool opaqueRgba(const uint8_t* pixels, std::size_t count)
{
    const uint32_t mask = alphaMask();
    for (std::size_t first = 0; first < count; first += kBlock) {
        const std::size_t length = std::min(kBlock, count - first);
        if ((andOf<uint32_t>(pixels + 4 * first, length) & mask) != mask)
            return false;
    }
    return true;
}

bool clearRgba(const uint8_t* pixels, std::size_t count)
{
    const uint32_t mask = alphaMask();
    const auto either = [](uint32_t all, uint32_t value) { return all | value; };
    for (std::size_t first = 0; first < count; first += kBlock) {
        const std::size_t length = std::min(kBlock, count - first);
        if ((foldOf<uint32_t>(pixels + 4 * first, length, 0, either) & mask) != 0)
            return false;
    }
    return true;
}

bool opaqueAlpha(const uint8_t* alpha, std::size_t count)
{
    for (std::size_t first = 0; first < count; first += kBlock) {
        if (andOf<uint8_t>(alpha + first, std::min(kBlock, count - first)) != 0xff)
            return false;
    }
    return true;
}

}  // namespace mltservices
