/*
 * Holds one title's records and serves them through three interfaces of the same object: the title
 * hands itself out as its text block, and the block hands itself out as its only item. Setters and
 * most getters go through store and load, which copy a whole record under the one mutex. A record
 * is therefore never seen half written, but two separate calls are not atomic together.
 */
#include "engine/CaptionTitle.h"

#include "engine/WideString.h"

namespace engine {

CaptionTitle::CaptionTitle(const CaptionTitleData& data, ComPtr<INLEResource> motion)
    : _motion(std::move(motion)),
      _text(getWCharString(data.text)),
      _font(data.font),
      _face(data.face),
      _shadow(data.shadow),
      _border(data.border),
      _alignment(data.alignment)
{
    _effectParam.x = data.x;
    _effectParam.y = data.y;
}

// The member pointer picks the record to replace. Record is deduced from both arguments and must
// agree, which is why SetMotion and SetText build a ComPtr and a std::wstring first.
template <class Record>
int32_t CaptionTitle::store(Record CaptionTitle::*field, const Record& value)
{
    std::lock_guard guard(_mutex);
    this->*field = value;
    return NLE_OK;
}

template <class Record>
int32_t CaptionTitle::load(Record CaptionTitle::*field, Record* out)
{
    // Refused before the lock is taken, so each getter built on load accepts a null target with an
    // error.
    if (!out)
        return NLE_INVALID_ARG;
    std::lock_guard guard(_mutex);
    *out = this->*field;
    return NLE_OK;
}

int32_t CaptionTitle::SetCaptionInfo(const NLECaptionInfo& info)
{
    return store(&CaptionTitle::_captionInfo, info);
}

int32_t CaptionTitle::GetCaptionInfo(NLECaptionInfo* info)
{
    return load(&CaptionTitle::_captionInfo, info);
}

int32_t CaptionTitle::GetTextBlock(INLETextBlock** block)
{
    // No separate block exists, so edits made through the returned interface change this title.
    return handOut(ComPtr<INLETextBlock>(this), block);
}

int32_t CaptionTitle::SetEffectParam(const NLETitleEffectParam& param)
{
    return store(&CaptionTitle::_effectParam, param);
}

int32_t CaptionTitle::GetEffectParam(NLETitleEffectParam* param)
{
    return load(&CaptionTitle::_effectParam, param);
}

int32_t CaptionTitle::SetMotion(INLEResource* motion)
{
    return store(&CaptionTitle::_motion, ComPtr<INLEResource>(motion));
}

int32_t CaptionTitle::GetMotion(INLEResource** motion)
{
    if (!motion)
        return NLE_INVALID_ARG;
    // The copy is made under the lock, so a SetMotion on another thread cannot release the motion
    // in between. Detaching the copy passes its reference to the caller and leaves _motion in
    // place.
    std::lock_guard guard(_mutex);
    *motion = ComPtr<INLEResource>(_motion).detach();
    return *motion ? NLE_OK : NLE_NOT_FOUND;
}

int32_t CaptionTitle::RenderImage(IThumbnail** image)
{
    // Cleared even though the call fails, so the caller is not left with a stale pointer.
    if (image)
        *image = nullptr;
    return NLE_NOT_IMPLEMENTED;
}

int32_t CaptionTitle::GetItem(int32_t index, INLETextItem** item)
{
    if (!item)
        return NLE_INVALID_ARG;
    *item = nullptr;
    if (index != 0)
        return NLE_OUT_OF_RANGE;
    return handOut(ComPtr<INLETextItem>(this), item);
}

int32_t CaptionTitle::SetText(const wchar_t* text)
{
    if (!text)
        return NLE_INVALID_ARG;
    // The text is copied into a string before the lock is taken. Null is refused above because
    // std::wstring cannot be built from it.
    return store(&CaptionTitle::_text, std::wstring(text));
}

int32_t CaptionTitle::SetFont(const sVanFont& font)
{
    return store(&CaptionTitle::_font, font);
}

int32_t CaptionTitle::SetFace(const sVanFace& face)
{
    return store(&CaptionTitle::_face, face);
}

int32_t CaptionTitle::SetShadow(const sVanShadow& shadow)
{
    return store(&CaptionTitle::_shadow, shadow);
}

int32_t CaptionTitle::SetBorder(const sVanBorder& border)
{
    return store(&CaptionTitle::_border, border);
}

int32_t CaptionTitle::SetAlignment(int32_t alignment)
{
    return store(&CaptionTitle::_alignment, alignment);
}

int32_t CaptionTitle::GetFont(int32_t, int32_t, sVanFont* font)
{
    return load(&CaptionTitle::_font, font);
}

int32_t CaptionTitle::GetFace(int32_t, int32_t, sVanFace* face)
{
    return load(&CaptionTitle::_face, face);
}

int32_t CaptionTitle::GetShadow(int32_t, int32_t, sVanShadow* shadow)
{
    return load(&CaptionTitle::_shadow, shadow);
}

int32_t CaptionTitle::GetBorder(int32_t, int32_t, sVanBorder* border)
{
    return load(&CaptionTitle::_border, border);
}

int32_t CaptionTitle::GetAlignment(int32_t)
{
    // The alignment itself is the return value, not a result code, so load does not fit here.
    std::lock_guard guard(_mutex);
    return _alignment;
}

int32_t CaptionTitle::GetText(const wchar_t** text)
{
    if (!text)
        return NLE_INVALID_ARG;
    // The pointer leads into _text and is no copy: it holds only until the next SetText or the end
    // of the title.
    std::lock_guard guard(_mutex);
    *text = _text.c_str();
    return NLE_OK;
}

}  // namespace engine
