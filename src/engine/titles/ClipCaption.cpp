// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/titles/ClipCaption.h"

#include "engine/program/Clip.h"
#include "engine/titles/ClipTitle.h"
#include "engine/interfaces/INLETitle.h"
#include "engine/library/ResourceDescriptor.h"

namespace engine {
namespace {

ComPtr<ICaptionResource> captionOf(INLEResource* resource)
{
    return ComPtr<INLEResource>(resource).as<ICaptionResource>();
}

}  // namespace

// _library is read through _clip, which is declared first and so already set; the parameter has
// been moved from by then.
ClipCaption::ClipCaption(ComPtr<Clip> clip) : _clip(std::move(clip)), _library(captionOf(_clip->data().resource.get()))
{
}

std::vector<TitleData> ClipCaption::titlesOf(const ClipData& data)
{
    const QVariant own = data.settings.value(QString::fromLatin1(kTitlesKey));
    // The setting decides by being present, not by its length: a stored empty list still keeps the
    // resource's titles from being read.
    if (own.isValid())
        return TitleData::fromSettingList(own.toList());
    std::vector<TitleData> titles;
    const ComPtr<ICaptionResource> caption = captionOf(data.resource.get());
    ComPtr<INLETitle> title;
    if (!caption || caption->GetFirstTitle(title.put()) != NLE_OK)
        return titles;
    while (title) {
        titles.push_back(TitleData::read(title.get()));
        ComPtr<INLETitle> next;
        // A failed call, such as at the end of the list, clears the pointer and so ends the loop
        // with the titles read so far.
        if (caption->GetNextTitle(title.get(), next.put()) != NLE_OK)
            next.reset();
        title = next;
    }
    return titles;
}

void ClipCaption::copyTitlesOfResource(ClipData& data)
{
    // Titles the clip already has win over the resource's, so a repeated call does not bring the
    // library's back. With none found the setting stays absent.
    const std::vector<TitleData> titles = titlesOf(data);
    if (!titles.empty())
        data.settings.insert(QString::fromLatin1(kTitlesKey), TitleData::toSettingList(titles));
}

int32_t ClipCaption::handOutTitle(int index, INLETitle** title)
{
    if (!title)
        return NLE_INVALID_ARG;
    *title = nullptr;
    // Counts the titles afresh on each call, as the list may have changed. With two titles, index
    // 2 gives NLE_NOT_FOUND, which ends a caller's walk.
    if (index >= static_cast<int>(titlesOf(_clip->data()).size()))
        return NLE_NOT_FOUND;
    return handOut(makeCom<ClipTitle>(_clip, index), title);
}

int32_t ClipCaption::GetFirstTitle(INLETitle** title)
{
    return handOutTitle(0, title);
}

int32_t ClipCaption::GetNextTitle(INLETitle* title, INLETitle** next)
{
    if (!title || !next)
        return NLE_INVALID_ARG;
    *next = nullptr;
    const auto* own = dynamic_cast<const ClipTitle*>(title);
    // Only a ClipTitle of this same clip has an index that means anything here; a library
    // caption's title is refused.
    if (!own || own->clip() != _clip.get())
        return NLE_INVALID_ARG;
    return handOutTitle(own->index() + 1, next);
}

int32_t ClipCaption::SetTitleMode(int32_t mode)
{
    return _clip->setSetting(QString::fromLatin1(kTitleModeKey), mode) ? NLE_OK : NLE_FAIL;
}

int32_t ClipCaption::GetBackgroundMediaPath(const wchar_t** path)
{
    if (!path)
        return NLE_INVALID_ARG;
    *path = nullptr;
    return _library ? _library->GetBackgroundMediaPath(path) : NLE_NOT_FOUND;
}

int32_t ClipCaption::GetSubtype(int32_t* subtype)
{
    // The default is set first, so a clip without a library caption reports CAPTION_TITLE and
    // success.
    if (!subtype)
        return NLE_INVALID_ARG;
    *subtype = CAPTION_TITLE;
    return _library ? _library->GetSubtype(subtype) : NLE_OK;
}

bool ClipCaption::CanMoveText()
{
    // Without a library caption there is nothing to forbid the change, so it is allowed.
    return !_library || _library->CanMoveText();
}

bool ClipCaption::CanChangeColors()
{
    return !_library || _library->CanChangeColors();
}

}  // namespace engine
