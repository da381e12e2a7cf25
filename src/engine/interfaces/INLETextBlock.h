// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

class INLETextItem;

inline constexpr GUID IID_INLETextBlock = {
    0xbfec2431, 0x8800, 0x40b5, {0xb3, 0xba, 0x06, 0xbc, 0xd7, 0x62, 0x5f, 0x8b}};

// The text of a title: its items (lines of one style).
class INLETextBlock : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_INLETextBlock; }

    virtual int32_t GetItem(int32_t index, INLETextItem** item) = 0;

protected:
    ~INLETextBlock() = default;
};
