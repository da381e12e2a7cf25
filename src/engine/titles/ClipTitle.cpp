// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/titles/ClipTitle.h"

#include "engine/program/Clip.h"
#include "engine/titles/ClipCaption.h"

namespace engine {

// Reads the clip's current titles each time; an index past their end gives a default title.
TitleData ClipTitle::load() const
{
    const std::vector<TitleData> titles = ClipCaption::titlesOf(_clip->data());
    return _index < static_cast<int>(titles.size()) ? titles[static_cast<std::size_t>(_index)] : TitleData();
}

bool ClipTitle::store(const TitleData& title)
{
    // The setting holds the whole list, so one title is replaced and all are written back. Titles
    // still coming from the resource thereby become the clip's own.
    std::vector<TitleData> titles = ClipCaption::titlesOf(_clip->data());
    if (_index >= static_cast<int>(titles.size()))
        return false;
    titles[static_cast<std::size_t>(_index)] = title;
    return _clip->setSetting(QString::fromLatin1(ClipCaption::kTitlesKey), TitleData::toSettingList(titles));
}

}  // namespace engine
