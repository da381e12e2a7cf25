// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/EffectComponent.h"
#include "player/IPCText.h"
#include "player/IVideoInput.h"
#include "player/IVideoOutput.h"
#include "player/TextStage.h"

#include <mutex>
#include <string>

namespace playback {

// The text overlay (CLSID_CPCSText): a line of text drawn over the pictures
// ("editor_text"), followed while it plays.
class PCSText final : public EffectComponent<TextStage, IPCText, IVideoInput, IVideoOutput> {
public:
    int32_t SetText(const wchar_t* text) override;
    int32_t GetText(const wchar_t** text) override;
    int32_t SetFont(const wchar_t* family, int32_t size) override;
    int32_t SetColor(uint32_t color) override;
    uint32_t GetColor() override;
    int32_t SetPosition(int32_t x, int32_t y) override;

private:
    std::mutex _textMutex;
    std::wstring _text;
};

}  // namespace playback
