// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/library/CaptionResource.h"

#include "engine/com/WideString.h"

namespace engine {

// Turns a caption descriptor into the library's caption object. The constructor builds one
// CaptionTitle per descriptor title, in descriptor order, and callers walk that list by asking for
// the first title and then for the one after each title they hold. The remaining calls answer
// straight from the descriptor, which the base class holds once the parameter has been moved away.
CaptionResource::CaptionResource(std::shared_ptr<const ResourceDescriptor> descriptor)
    : LibraryResource(std::move(descriptor)), _background(getWCharString(this->descriptor().caption.background))
{
    const std::vector<CaptionTitleData>& titles = this->descriptor().caption.titles;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        // A title's motion is named after the caption.
        TitleData title = TitleData::fromDescriptor(titles[i]);
        title.motionName = this->descriptor().name;
        // The index keeps motions of one caption apart: the second title of a caption "abc" gets
        // "abc#1".
        title.motionIdentifier = QStringLiteral("%1#%2").arg(this->descriptor().identifier).arg(i);
        _titles.push_back(makeCom<CaptionTitle>(std::move(title)));
    }
}

int32_t CaptionResource::GetFirstTitle(INLETitle** title)
{
    if (!title)
        return NLE_INVALID_ARG;
    *title = nullptr;
    return _titles.empty() ? NLE_NOT_FOUND : handOut(_titles.front(), title);
}

int32_t CaptionResource::GetNextTitle(INLETitle* title, INLETitle** next)
{
    if (!title || !next)
        return NLE_INVALID_ARG;
    *next = nullptr;
    // Titles are matched by identity, not by content. The last title and a title of another
    // caption both end in NLE_NOT_FOUND, with next left null.
    for (std::size_t i = 0; i + 1 < _titles.size(); ++i) {
        if (static_cast<INLETitle*>(_titles[i].get()) == title)
            return handOut(_titles[i + 1], next);
    }
    return NLE_NOT_FOUND;
}

int32_t CaptionResource::SetTitleMode(int32_t)
{
    return NLE_OK;
}

int32_t CaptionResource::GetBackgroundMediaPath(const wchar_t** path)
{
    if (!path)
        return NLE_INVALID_ARG;
    *path = _background.c_str();
    return _background.empty() ? NLE_NOT_FOUND : NLE_OK;
}

int32_t CaptionResource::GetSubtype(int32_t* subtype)
{
    if (!subtype)
        return NLE_INVALID_ARG;
    *subtype = descriptor().caption.subtype;
    return NLE_OK;
}

bool CaptionResource::CanMoveText()
{
    return descriptor().caption.canMoveText;
}

bool CaptionResource::CanChangeColors()
{
    return descriptor().caption.canChangeColors;
}

}  // namespace engine
