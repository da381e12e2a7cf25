// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/com/ConvertUTF.h"

namespace {

constexpr UTF32 kReplacementCharacter = 0xFFFD;
constexpr UTF32 kMaximumCodePoint = 0x10FFFF;

// Number of bytes of the sequence that `lead` starts, or 0 when `lead` cannot start one
// (a continuation byte, or a lead of a 5- or 6-byte form).
int sequenceLength(UTF8 lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF8)
        return 4;
    return 0;
}

// The smallest code point that needs a sequence of `length` bytes.
UTF32 smallestOfLength(int length)
{
    // Indexed by lengths 1 to 4; entry 0 is padding. The bytes C1 81 decode to 0x41, below the
    // 0x80 of length 2, and so count as over-long.
    constexpr UTF32 smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    return smallest[length];
}

}  // namespace

ConversionResult ConvertUTF8toUTF32(const UTF8** sourceStart, const UTF8* sourceEnd, UTF32** targetStart,
                                    UTF32* targetEnd, ConversionFlags flags)
{
    const UTF8* source = *sourceStart;
    UTF32* target = *targetStart;
    ConversionResult result = conversionOK;
    while (source < sourceEnd) {
        const int length = sequenceLength(*source);
        if (length == 0) {
            result = sourceIllegal;
            break;
        }
        // Checked before the continuation bytes are read, which keeps the loop below inside the
        // source.
        if (sourceEnd - source < length) {
            result = sourceExhausted;
            break;
        }
        // The mask keeps the payload bits of the lead, 0x0F for length 3. E2 82 AC starts as 2,
        // becomes 0x82, then 0x20AC.
        UTF32 codePoint = length == 1 ? *source : *source & (0x7F >> length);
        bool wellFormed = true;
        for (int i = 1; i < length; ++i) {
            const UTF8 byte = source[i];
            wellFormed = wellFormed && (byte & 0xC0) == 0x80;
            codePoint = (codePoint << 6) | (byte & 0x3F);
        }
        if (!wellFormed || codePoint < smallestOfLength(length)) {
            result = sourceIllegal;
            break;
        }
        const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
        if (surrogate && flags == strictConversion) {
            result = sourceIllegal;
            break;
        }
        // source has not moved yet, so a further call with a fresh target resumes at this sequence
        // and loses nothing.
        if (target >= targetEnd) {
            result = targetExhausted;
            break;
        }
        // This case does not break: the replacement is written and the loop goes on. sourceIllegal
        // stays the result unless a later sequence stops the loop with another code.
        if (codePoint > kMaximumCodePoint) {
            result = sourceIllegal;
            codePoint = kReplacementCharacter;
        } else if (surrogate) {
            codePoint = kReplacementCharacter;
        }
        *target++ = codePoint;
        source += length;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}
