#pragma once

#include "engine/IEffectResource.h"
#include "engine/LibraryResource.h"

#include <vector>

namespace engine {

// A built-in effect: its parameters as the descriptor describes them, with current values
// that start at the defaults. Values set are kept within each parameter's range (whole
// numbers for integers, 0 or 1 for switches).
class EffectResource final : public LibraryResource<IEffectResource> {
public:
    explicit EffectResource(std::shared_ptr<const ResourceDescriptor> descriptor);

    std::vector<double> values() const;

    int32_t GetValues(NLEEffectValueBlock* values) override;
    int32_t GetParamCount(int32_t* count) override;
    int32_t GetParamInfo(int32_t index, NLEEffectParamInfo* info) override;
    int32_t SetValues(const NLEEffectValueBlock& values) override;

private:
    mutable std::mutex _mutex;
    std::vector<double> _values;
};

}  // namespace engine
