// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "engine/interfaces/INLEService.h"
#include "engine/program/Program.h"

#include <memory>

namespace engine {

class EngineContext;

// The engine's editing service: one program, and the clips and tracks made for it.
class Service final : public ComBase<INLEService> {
public:
    Service();

    const ComPtr<Program>& program() const { return _program; }

    int32_t GetProgram(IProgram** program) override;
    int32_t RegisterEventListener(IEventListener* listener) override;
    int32_t CreateClip(const NLEClipDescriptor& descriptor, IClip** clip) override;
    int32_t CreateTrack(const NLETrackDescriptor& descriptor, ITrack** track) override;
    int32_t SetResourceResolver(INLEResourceResolver* resolver) override;

private:
    const std::shared_ptr<EngineContext> _context;
    const ComPtr<Program> _program;
};

}  // namespace engine
