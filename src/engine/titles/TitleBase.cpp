// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/titles/TitleBase.h"

#include "engine/library/MotionResource.h"
#include "engine/media/Thumbnail.h"
#include "engine/titles/TitleRenderer.h"
#include "engine/com/WideString.h"

namespace engine {

// Answers the title, text block and text item interfaces from one object, over the load and store
// a subclass supplies. Nearly every setter goes through change, which loads the whole title, edits
// that copy and stores it back; SetMotion does the same by hand because its edit can be refused.
// Getters load afresh and copy one part out. GetText alone needs lasting memory, the string behind
// the pointer it returns, and a mutex guards that.
int32_t TitleBase::change(const std::function<void(TitleData&)>& edit)
{
    TitleData title = load();
    edit(title);
    return store(title) ? NLE_OK : NLE_FAIL;
}

// Callers name Value explicitly, since it can't be deduced from a lambda passed as a
// std::function. A null output is refused before the title is loaded.
template <class Value>
int32_t TitleBase::read(Value* out, const std::function<Value(const TitleData&)>& field) const
{
    if (!out)
        return NLE_INVALID_ARG;
    *out = field(load());
    return NLE_OK;
}

int32_t TitleBase::SetCaptionInfo(const NLECaptionInfo& info)
{
    return change([&](TitleData& title) { title.captionInfo = info; });
}

int32_t TitleBase::GetCaptionInfo(NLECaptionInfo* info)
{
    return read<NLECaptionInfo>(info, [](const TitleData& title) { return title.captionInfo; });
}

int32_t TitleBase::GetTextBlock(INLETextBlock** block)
{
    return handOut(ComPtr<INLETextBlock>(this), block);
}

int32_t TitleBase::SetEffectParam(const NLETitleEffectParam& param)
{
    return change([&](TitleData& title) { title.effect = param; });
}

int32_t TitleBase::GetEffectParam(NLETitleEffectParam* param)
{
    return read<NLETitleEffectParam>(param, [](const TitleData& title) { return title.effect; });
}

int32_t TitleBase::SetMotion(INLEResource* motion)
{
    TitleData title = load();
    // A refusal leaves before store, so the kept title is untouched.
    if (!title.takeMotion(motion))
        return NLE_INVALID_ARG;
    return store(title) ? NLE_OK : NLE_FAIL;
}

int32_t TitleBase::GetMotion(INLEResource** motion)
{
    if (!motion)
        return NLE_INVALID_ARG;
    *motion = nullptr;
    const TitleData title = load();
    // The output is already null here, so a caller that releases it regardless does no harm.
    if (title.motion.empty())
        return NLE_NOT_FOUND;
    return handOut(MotionResource::standalone(title.motionName, title.motionIdentifier, title.motion), motion);
}

int32_t TitleBase::RenderImage(int32_t frameWidth, int32_t frameHeight, IThumbnail** image)
{
    if (!image)
        return NLE_INVALID_ARG;
    *image = nullptr;
    if (frameWidth <= 0 || frameHeight <= 0)
        return NLE_INVALID_ARG;
    // Blank text is no error: the renderer then gives a transparent picture of one pixel.
    return handOut(makeCom<Thumbnail>(TitleRenderer::image(load(), QSize(frameWidth, frameHeight))), image);
}

int32_t TitleBase::GetItem(int32_t index, INLETextItem** item)
{
    if (!item)
        return NLE_INVALID_ARG;
    *item = nullptr;
    if (index != 0)
        return NLE_OUT_OF_RANGE;
    return handOut(ComPtr<INLETextItem>(this), item);
}

int32_t TitleBase::SetText(const wchar_t* text)
{
    if (!text)
        return NLE_INVALID_ARG;
    // Text is cut on the way in, as fromSetting does, so both routes obey the same limit.
    return change([&](TitleData& title) { title.text = TitleData::keptText(stringWithWCharString(text)); });
}

int32_t TitleBase::SetFont(const sVanFont& font)
{
    return change([&](TitleData& title) { title.font = font; });
}

int32_t TitleBase::SetFace(const sVanFace& face)
{
    return change([&](TitleData& title) { title.face = face; });
}

int32_t TitleBase::SetShadow(const sVanShadow& shadow)
{
    return change([&](TitleData& title) { title.shadow = shadow; });
}

int32_t TitleBase::SetBorder(const sVanBorder& border)
{
    return change([&](TitleData& title) { title.border = border; });
}

int32_t TitleBase::SetAlignment(int32_t alignment)
{
    return change([&](TitleData& title) { title.alignment = alignment; });
}

int32_t TitleBase::GetFont(int32_t, int32_t, sVanFont* font)
{
    return read<sVanFont>(font, [](const TitleData& title) { return title.font; });
}

int32_t TitleBase::GetFace(int32_t, int32_t, sVanFace* face)
{
    return read<sVanFace>(face, [](const TitleData& title) { return title.face; });
}

int32_t TitleBase::GetShadow(int32_t, int32_t, sVanShadow* shadow)
{
    return read<sVanShadow>(shadow, [](const TitleData& title) { return title.shadow; });
}

int32_t TitleBase::GetBorder(int32_t, int32_t, sVanBorder* border)
{
    return read<sVanBorder>(border, [](const TitleData& title) { return title.border; });
}

int32_t TitleBase::GetAlignment(int32_t)
{
    return load().alignment;
}

int32_t TitleBase::GetText(const wchar_t** text)
{
    if (!text)
        return NLE_INVALID_ARG;
    const std::wstring current = getWCharString(load().text);
    std::lock_guard guard(_textMutex);
    // The string is replaced only when the text differs, so a pointer handed out earlier stays
    // valid while the text is the same. After a change, the next call may invalidate it.
    if (current != _text)
        _text = current;
    *text = _text.c_str();
    return NLE_OK;
}

}  // namespace engine
