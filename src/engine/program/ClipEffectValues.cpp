// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/program/ClipEffectValues.h"

#include "engine/program/Clip.h"
#include "engine/program/ClipRenderKeys.h"
#include "engine/program/ClipSettings.h"
#include "engine/library/EffectResource.h"

#include <algorithm>

namespace engine {

// Answers for an effect clip's parameters by laying the values stored in the clip over those its
// effect reports. Reads ask the effect first and then put the clip's own values on top; SetValues
// checks the values against the effect's descriptions but writes to the clip alone.
ClipEffectValues::ClipEffectValues(ComPtr<Clip> clip, ComPtr<IEffectResource> effect)
    : _clip(std::move(clip)), _effect(std::move(effect))
{
}

int32_t ClipEffectValues::count()
{
    int32_t count = 0;
    if (_effect->GetParamCount(&count) != NLE_OK)
        return 0;
    // Keeps the loop in SetValues inside the fixed array of a value block; a negative count
    // becomes 0.
    return std::clamp<int32_t>(count, 0, static_cast<int32_t>(kEffectValueCount));
}

int32_t ClipEffectValues::GetValues(NLEEffectValueBlock* values)
{
    if (!values)
        return NLE_INVALID_ARG;
    const int32_t result = _effect->GetValues(values);
    if (result != NLE_OK)
        return result;
    const std::vector<double> own = ClipSettings::effectValuesOf(_clip->data().settings);
    setEffectValues(*values, own.data(), own.size());
    return NLE_OK;
}

int32_t ClipEffectValues::GetParamCount(int32_t* count)
{
    return _effect->GetParamCount(count);
}

int32_t ClipEffectValues::GetParamInfo(int32_t index, NLEEffectParamInfo* info)
{
    const int32_t result = _effect->GetParamInfo(index, info);
    if (result != NLE_OK)
        return result;
    const std::vector<double> own = ClipSettings::effectValuesOf(_clip->data().settings);
    // A parameter past the end of the stored list keeps the effect's value: with two values
    // stored, index 2 is reported as the effect has it.
    if (index < static_cast<int32_t>(own.size()))
        info->value = own[static_cast<std::size_t>(index)];
    return NLE_OK;
}

int32_t ClipEffectValues::SetValues(const NLEEffectValueBlock& values)
{
    // Both lists are filled before the clip is touched, so one refused value leaves all the stored
    // ones as they were.
    QVariantList accepted, defaults;
    for (int32_t i = 0; i < count(); ++i) {
        NLEEffectParamInfo info{};
        if (_effect->GetParamInfo(i, &info) != NLE_OK)
            return NLE_FAIL;
        const auto value = EffectResource::fitted(info, values.values[i]);
        if (!value)
            return NLE_INVALID_ARG;
        accepted << *value;
        defaults << info.value;
    }
    // Values set back to the effect's own leave the clip as a fresh one (and its file as it was).
    return _clip->setSetting(QString::fromLatin1(kEffectValuesKey), accepted, defaults) ? NLE_OK : NLE_INVALID_ARG;
}

}  // namespace engine
