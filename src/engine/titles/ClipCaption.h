// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/program/ClipData.h"
#include "engine/com/ComBase.h"
#include "engine/com/ComPtr.h"
#include "engine/interfaces/ICaptionResource.h"
#include "engine/titles/TitleData.h"

#include <vector>

namespace engine {

class Clip;

// The caption of a title clip (QueryInterface on the clip for ICaptionResource): the clip's
// own titles, kept in its settings, so that they are saved, loaded and cloned with it. A clip
// made from a library caption starts with a copy of the caption's titles; the library caption
// itself, shared by every clip made from it, is only read (for its permissions, subtype and
// background, and for the titles of a clip that has none of its own yet).
class ClipCaption final : public ComBase<ICaptionResource> {
public:
    // The clip settings: the titles (a list of TitleData::toSetting maps) and the title mode.
    static constexpr const char* kTitlesKey = "titles";
    static constexpr const char* kTitleModeKey = "titleMode";

    explicit ClipCaption(ComPtr<Clip> clip);

    // The titles of a title clip: its own, else those of its caption resource (none when it
    // has no caption either).
    static std::vector<TitleData> titlesOf(const ClipData& data);
    // Gives a new title clip its own copy of its caption resource's titles.
    static void copyTitlesOfResource(ClipData& data);

    int32_t GetFirstTitle(INLETitle** title) override;
    int32_t GetNextTitle(INLETitle* title, INLETitle** next) override;
    int32_t SetTitleMode(int32_t mode) override;
    int32_t GetBackgroundMediaPath(const wchar_t** path) override;
    int32_t GetSubtype(int32_t* subtype) override;
    bool CanMoveText() override;
    bool CanChangeColors() override;

private:
    int32_t handOutTitle(int index, INLETitle** title);

    const ComPtr<Clip> _clip;
    const ComPtr<ICaptionResource> _library;  // the caption the clip was made from, or null
};

}  // namespace engine
