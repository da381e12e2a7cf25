// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/library/EffectResource.h"

#include "engine/com/WideString.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// What the effect interface tells of `parameter`, its current value aside.
NLEEffectParamInfo infoOf(const EffectParameter& parameter)
{
    // The current value is left out here because it is guarded by the mutex; GetParamInfo fills it
    // in afterwards.
    NLEEffectParamInfo info{};
    getWCharString(parameter.name, info.name, std::size(info.name));
    info.kind = parameter.kind;
    info.minimum = parameter.minimum;
    info.maximum = parameter.maximum;
    return info;
}

}  // namespace

// Pushes one value per parameter in descriptor order, so _values and the parameter list have the
// same length. GetParamInfo relies on this when it checks an index against one and uses it on
// both.
EffectResource::EffectResource(std::shared_ptr<const ResourceDescriptor> descriptor)
    : LibraryResource(std::move(descriptor))
{
    for (const EffectParameter& parameter : this->descriptor().effect.parameters)
        _values.push_back(parameter.value);
}

std::optional<double> EffectResource::fitted(const NLEEffectParamInfo& parameter, double value)
{
    // Infinities are refused like NaN rather than clamped to a bound. A NaN would pass through the
    // clamp below unchanged.
    if (!std::isfinite(value))
        return std::nullopt;
    // Rounding comes before clamping so that the result cannot leave the range: with a maximum of
    // 10, 10.6 rounds to 11 and is then clamped to 10.
    if (parameter.kind != NLE_EFFECT_PARAM_FRACTION)
        value = std::round(value);
    return std::clamp(value, parameter.minimum, parameter.maximum);
}

std::vector<double> EffectResource::values() const
{
    std::lock_guard guard(_mutex);
    return _values;
}

int32_t EffectResource::GetValues(NLEEffectValueBlock* values)
{
    if (!values)
        return NLE_INVALID_ARG;
    *values = {};
    std::lock_guard guard(_mutex);
    setEffectValues(*values, _values.data(), _values.size());
    return NLE_OK;
}

int32_t EffectResource::GetParamCount(int32_t* count)
{
    if (!count)
        return NLE_INVALID_ARG;
    *count = static_cast<int32_t>(descriptor().effect.parameters.size());
    return NLE_OK;
}

int32_t EffectResource::GetParamInfo(int32_t index, NLEEffectParamInfo* info)
{
    if (!info)
        return NLE_INVALID_ARG;
    const std::vector<EffectParameter>& parameters = descriptor().effect.parameters;
    if (index < 0 || static_cast<std::size_t>(index) >= parameters.size())
        return NLE_OUT_OF_RANGE;
    *info = infoOf(parameters[static_cast<std::size_t>(index)]);
    // The descriptor is const and is read without the lock; only the current value needs it.
    std::lock_guard guard(_mutex);
    info->value = _values[static_cast<std::size_t>(index)];
    return NLE_OK;
}

int32_t EffectResource::SetValues(const NLEEffectValueBlock& values)
{
    const std::vector<EffectParameter>& parameters = descriptor().effect.parameters;
    std::lock_guard guard(_mutex);
    // Changes go into a copy, so a block is taken whole or not at all: if the third value is NaN,
    // the first two keep their old values too. Starting from the current values also keeps those
    // of parameters beyond the block.
    std::vector<double> accepted = _values;
    // A block holds values for the first 12 parameters; any further ones keep theirs.
    for (std::size_t i = 0; i < std::min(parameters.size(), kEffectValueCount); ++i) {
        const auto value = fitted(infoOf(parameters[i]), values.values[i]);
        if (!value)
            return NLE_INVALID_ARG;
        accepted[i] = *value;
    }
    _values = std::move(accepted);
    return NLE_OK;
}

}  // namespace engine
