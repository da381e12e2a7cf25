// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/clips/EffectClip.h"

#include "engine/interfaces/IClip.h"
#include "engine/com/WideString.h"

#include <algorithm>

// Reads and writes an effect clip's parameters through the IEffectResource interface, which is
// queried afresh from the engine clip for each access, so a clip without one reads as having no
// parameters. Descriptions are fetched one index at a time, while values are written as one block.
// The setter hands the full list of old values to undoableSet, so an undo goes back through the
// same path.
ComPtr<IEffectResource> EffectClip::effectResourcePointer() const
{
    return ComPtr<IClip>(clipPointerValue()).as<IEffectResource>();
}

int EffectClip::paramsCount() const
{
    int32_t count = 0;
    const ComPtr<IEffectResource> effect = effectResourcePointer();
    return effect && effect->GetParamCount(&count) == NLE_OK ? count : 0;
}

EffectParamInfo EffectClip::getParamsInfoAtIndex(int index) const
{
    return paramInfoAtIndex(index).value_or(EffectParamInfo{});
}

std::optional<EffectParamInfo> EffectClip::paramInfoAtIndex(int index) const
{
    NLEEffectParamInfo info{};
    const ComPtr<IEffectResource> effect = effectResourcePointer();
    if (!effect || effect->GetParamInfo(index, &info) != NLE_OK)
        return std::nullopt;
    return EffectParamInfo{stringWithWCharString(info.name, std::size(info.name)), info.kind, info.minimum, info.value,
                           info.maximum};
}

QList<double> EffectClip::getEffectParams() const
{
    QList<double> values;
    const ComPtr<IEffectResource> effect = effectResourcePointer();
    NLEEffectValueBlock block{};
    if (!effect || effect->GetValues(&block) != NLE_OK)
        return values;
    const int count = std::min(paramsCount(), kMaxParams);
    for (int i = 0; i < count; ++i) {
        NLEEffectParamInfo info{};
        // The value in the description wins, and the block read above only fills in for an index
        // whose description fails, so one failure neither shortens the list nor shifts later
        // values.
        values.append(effect->GetParamInfo(i, &info) == NLE_OK ? info.value : effectValue(block, std::size_t(i)));
    }
    return values;
}

void EffectClip::setEffectParams(QList<double> values)
{
    undoableSet(&EffectClip::setEffectParams, getEffectParams(), values, [&] {
        const ComPtr<IEffectResource> effect = effectResourcePointer();
        NLEEffectValueBlock block{};
        if (!effect || effect->GetValues(&block) != NLE_OK)
            return;
        // The block already holds the current values here, so a list shorter than the block leaves
        // the remaining ones as they were.
        setEffectValues(block, values.constData(), static_cast<std::size_t>(values.size()));
        effect->SetValues(block);
    });
}
