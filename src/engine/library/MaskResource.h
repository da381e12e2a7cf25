// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/interfaces/IMaskResource.h"
#include "engine/library/LibraryResource.h"

namespace engine {

// A mask of the library: its picture (in the descriptor) and a placement that starts at the
// descriptor's default.
class MaskResource final : public LibraryResource<IMaskResource> {
public:
    explicit MaskResource(std::shared_ptr<const ResourceDescriptor> descriptor);

    int32_t SetMaskRecord(NLEMaskRecord record) override;
    int32_t GetMaskRecord(NLEMaskRecord* record) override;

private:
    std::mutex _mutex;
    NLEMaskRecord _record;
};

}  // namespace engine
