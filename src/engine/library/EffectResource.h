// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/interfaces/IEffectResource.h"
#include "engine/library/LibraryResource.h"

#include <optional>
#include <vector>

namespace engine {

// A built-in effect: its parameters as the descriptor describes them, with current values
// that start at the defaults. Values set are kept within each parameter's range (whole
// numbers for integers, 0 or 1 for switches).
class EffectResource final : public LibraryResource<IEffectResource> {
public:
    explicit EffectResource(std::shared_ptr<const ResourceDescriptor> descriptor);

    std::vector<double> values() const;
    // `value` as the parameter `parameter` describes (by its kind and range) takes it: kept
    // within the range, whole numbers for integers and switches; nothing when it is no number.
    static std::optional<double> fitted(const NLEEffectParamInfo& parameter, double value);

    int32_t GetValues(NLEEffectValueBlock* values) override;
    int32_t GetParamCount(int32_t* count) override;
    int32_t GetParamInfo(int32_t index, NLEEffectParamInfo* info) override;
    int32_t SetValues(const NLEEffectValueBlock& values) override;

private:
    mutable std::mutex _mutex;
    std::vector<double> _values;
};

}  // namespace engine
