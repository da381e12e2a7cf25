#pragma once

#include "engine/ComBase.h"
#include "engine/ComPtr.h"
#include "engine/INLEResource.h"
#include "engine/INLETextBlock.h"
#include "engine/INLETextItem.h"
#include "engine/INLETitle.h"
#include "engine/ResourceDescriptor.h"

#include <mutex>
#include <string>

namespace engine {

// One title of a caption with its text. A title has a single text item (index 0) whose text
// may hold several lines, so the title object is its own text block and text item. The
// caption information record is kept and copied whole; the effect parameter record begins
// with the title's centre.
class CaptionTitle final : public ComBase<INLETitle, INLETextBlock, INLETextItem> {
public:
    CaptionTitle(const CaptionTitleData& data, ComPtr<INLEResource> motion);

    // INLETitle
    int32_t SetCaptionInfo(const NLECaptionInfo& info) override;
    int32_t GetCaptionInfo(NLECaptionInfo* info) override;
    int32_t GetTextBlock(INLETextBlock** block) override;
    int32_t SetEffectParam(const NLETitleEffectParam& param) override;
    int32_t GetEffectParam(NLETitleEffectParam* param) override;
    int32_t SetMotion(INLEResource* motion) override;
    int32_t GetMotion(INLEResource** motion) override;
    // Titles are drawn by the title renderer, which is not part of the resource library.
    int32_t RenderImage(IThumbnail** image) override;

    // INLETextBlock
    int32_t GetItem(int32_t index, INLETextItem** item) override;

    // INLETextItem (the ranges of the getters are not consulted: an item has one style)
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

private:
    template <class Record>
    int32_t store(Record CaptionTitle::*field, const Record& value);
    template <class Record>
    int32_t load(Record CaptionTitle::*field, Record* out);

    std::mutex _mutex;
    NLECaptionInfo _captionInfo{};
    NLETitleEffectParam _effectParam{};
    ComPtr<INLEResource> _motion;
    std::wstring _text;
    sVanFont _font;
    sVanFace _face;
    sVanShadow _shadow;
    sVanBorder _border;
    int32_t _alignment;
};

}  // namespace engine
