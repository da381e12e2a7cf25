// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "engine/com/ComPtr.h"
#include "engine/interfaces/IEffectResource.h"

namespace engine {

class Clip;

// The parameters of one effect clip: described by the clip's effect resource, valued by the
// clip. Library effects are shared by every clip that uses them, so a clip keeps its own
// values in its settings store (they start at the effect's values) and never writes into the
// effect. Made by an effect clip on QueryInterface when its resource is an effect.
class ClipEffectValues final : public ComBase<IEffectResource> {
public:
    ClipEffectValues(ComPtr<Clip> clip, ComPtr<IEffectResource> effect);

    int32_t GetValues(NLEEffectValueBlock* values) override;
    int32_t GetParamCount(int32_t* count) override;
    // The effect's description with the clip's value.
    int32_t GetParamInfo(int32_t index, NLEEffectParamInfo* info) override;
    // Values are kept within each parameter's range; a value that is no number is refused.
    int32_t SetValues(const NLEEffectValueBlock& values) override;

private:
    // The number of parameters a value block holds values for.
    int32_t count();

    const ComPtr<Clip> _clip;
    const ComPtr<IEffectResource> _effect;
};

}  // namespace engine
