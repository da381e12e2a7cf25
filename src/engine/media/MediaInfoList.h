// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "engine/com/ComPtr.h"
#include "engine/interfaces/IMediaInfoList.h"

#include <vector>

namespace engine {

// A list of media information items (programs or streams).
class MediaInfoList final : public ComBase<IMediaInfoList> {
public:
    explicit MediaInfoList(std::vector<ComPtr<IUnknown>> items) : _items(std::move(items)) {}

    int32_t GetCount(int32_t* count) override;
    int32_t GetItem(int32_t index, IUnknown** item) override;

private:
    const std::vector<ComPtr<IUnknown>> _items;
};

}  // namespace engine
