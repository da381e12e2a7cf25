// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// UTF-8 to UTF-32 conversion with the classic conversion API: the source and target are
// ranges given by start and end pointers; on return the start pointers have moved past what
// was converted.

using UTF8 = unsigned char;
using UTF32 = uint32_t;

enum ConversionResult {
    conversionOK = 0,     // the whole source was converted
    sourceExhausted = 1,  // the source ends inside a sequence; the start of that sequence is left
    targetExhausted = 2,  // the target is full; the sequence that did not fit is left
    sourceIllegal = 3,    // an ill-formed sequence (or a code point above U+10FFFF, see below)
};

enum ConversionFlags {
    strictConversion = 0,
    lenientConversion = 1,
};

// Sequences of more than 4 bytes, over-long forms, stray continuation bytes and lead bytes
// without their continuation bytes stop the conversion at the offending sequence with
// sourceIllegal; a sequence cut off by the end of the source stops with sourceExhausted.
// An encoded surrogate (U+D800 to U+DFFF) stops with sourceIllegal in strict mode and becomes
// U+FFFD in lenient mode. A 4-byte sequence above U+10FFFF becomes U+FFFD; the conversion
// goes on and the result is sourceIllegal.
ConversionResult ConvertUTF8toUTF32(const UTF8** sourceStart, const UTF8* sourceEnd, UTF32** targetStart,
                                    UTF32* targetEnd, ConversionFlags flags);
