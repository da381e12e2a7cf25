// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "engine/interfaces/INLETextBlock.h"
#include "engine/interfaces/INLETextItem.h"
#include "engine/interfaces/INLETitle.h"
#include "engine/titles/TitleData.h"

#include <functional>
#include <mutex>
#include <string>

namespace engine {

// One title with its text: the interfaces of a title over a TitleData that a subclass keeps
// (a library caption's title in memory, a title clip's title in the clip's settings). A title
// has a single text item (index 0) whose text may hold several lines, so the title object is
// its own text block and text item; the ranges of the item's getters are not consulted. The
// caption information record is kept and copied whole; the effect parameter record begins
// with the title's centre. The motion handed out is a copy of the title's own: changing it
// changes nothing until it is set again.
class TitleBase : public ComBase<INLETitle, INLETextBlock, INLETextItem> {
public:
    // INLETitle
    int32_t SetCaptionInfo(const NLECaptionInfo& info) override;
    int32_t GetCaptionInfo(NLECaptionInfo* info) override;
    int32_t GetTextBlock(INLETextBlock** block) override;
    int32_t SetEffectParam(const NLETitleEffectParam& param) override;
    int32_t GetEffectParam(NLETitleEffectParam* param) override;
    // Null clears the motion; a resource without IMotion is refused.
    int32_t SetMotion(INLEResource* motion) override;
    int32_t GetMotion(INLEResource** motion) override;
    // Drawn by the TitleRenderer.
    int32_t RenderImage(int32_t frameWidth, int32_t frameHeight, IThumbnail** image) override;

    // INLETextBlock
    int32_t GetItem(int32_t index, INLETextItem** item) override;

    // INLETextItem
    int32_t SetText(const wchar_t* text) override;
    int32_t SetFont(const sVanFont& font) override;
    int32_t SetFace(const sVanFace& face) override;
    int32_t SetShadow(const sVanShadow& shadow) override;
    int32_t SetBorder(const sVanBorder& border) override;
    int32_t SetAlignment(int32_t alignment) override;
    int32_t GetFont(int32_t start, int32_t length, sVanFont* font) override;
    int32_t GetFace(int32_t start, int32_t length, sVanFace* face) override;
    int32_t GetShadow(int32_t start, int32_t length, sVanShadow* shadow) override;
    int32_t GetBorder(int32_t start, int32_t length, sVanBorder* border) override;
    int32_t GetAlignment(int32_t start) override;
    int32_t GetText(const wchar_t** text) override;

protected:
    // The title as it is now, and the keeping of a changed one. An implementation that has
    // nowhere to keep it answers false.
    virtual TitleData load() const = 0;
    virtual bool store(const TitleData& title) = 0;

private:
    int32_t change(const std::function<void(TitleData&)>& edit);
    template <class Value>
    int32_t read(Value* out, const std::function<Value(const TitleData&)>& field) const;

    std::mutex _textMutex;
    std::wstring _text;  // the text GetText handed out last
};

}  // namespace engine
