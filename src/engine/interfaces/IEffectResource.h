// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

enum NLEEffectParamKind : int32_t {
    NLE_EFFECT_PARAM_INTEGER = 0,
    NLE_EFFECT_PARAM_SWITCH = 1,
    NLE_EFFECT_PARAM_FRACTION = 2,
};

struct NLEEffectParamInfo {
    int32_t reserved;
    wchar_t name[32];
    int32_t kind;  // NLEEffectParamKind
    double minimum;
    double value;
    double maximum;
};
static_assert(sizeof(NLEEffectParamInfo) == 160 && offsetof(NLEEffectParamInfo, value) == 144);

#pragma pack(push, 4)
// The values of up to 12 parameters.
struct NLEEffectValueBlock {
    int32_t reserved;
    double values[12];
};
#pragma pack(pop)
static_assert(sizeof(NLEEffectValueBlock) == 100);
inline constexpr std::size_t kEffectValueCount = 12;

// Writes the first `count` of `values` (at most kEffectValueCount) into the block. Its values
// are packed to 4 bytes, so no double reference may bind to them: they are copied as bytes.
inline void setEffectValues(NLEEffectValueBlock& block, const double* values, std::size_t count)
{
    if (count > 0)
        std::memcpy(reinterpret_cast<char*>(&block) + offsetof(NLEEffectValueBlock, values), values,
                    std::min(count, kEffectValueCount) * sizeof(double));
}

// The value at `index` (below kEffectValueCount), copied out as bytes for the same reason.
inline double effectValue(const NLEEffectValueBlock& block, std::size_t index)
{
    double value = 0;
    std::memcpy(&value,
                reinterpret_cast<const char*>(&block) + offsetof(NLEEffectValueBlock, values) + index * sizeof(double),
                sizeof(double));
    return value;
}

inline constexpr GUID IID_IEffectResource = {
    0x1c9066e1, 0xf54a, 0x4aa0, {0x84, 0xb8, 0x11, 0x56, 0xa2, 0xc7, 0x1b, 0x6d}};

// The parameters of an effect resource (QueryInterface on the resource). An effect clip
// answers it too (QueryInterface on the clip), with the values the clip keeps for itself.
class IEffectResource : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IEffectResource; }

    virtual int32_t GetValues(NLEEffectValueBlock* values) = 0;
    virtual int32_t GetParamCount(int32_t* count) = 0;
    virtual int32_t GetParamInfo(int32_t index, NLEEffectParamInfo* info) = 0;
    virtual int32_t SetValues(const NLEEffectValueBlock& values) = 0;

protected:
    ~IEffectResource() = default;
};
