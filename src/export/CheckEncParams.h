// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "export/ICheckEncParams.h"

// The parameter checker (CLSID_CCheckEncParams): the codec table's limits and FFmpeg's own
// lists of what each encoder takes. Holds no state; safe on any thread.
class CheckEncParams final : public engine::ComBase<ICheckEncParams> {
public:
    int32_t CheckParam(EncodeParam* param) override;
};
