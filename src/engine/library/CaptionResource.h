// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/titles/CaptionTitle.h"
#include "engine/interfaces/ICaptionResource.h"
#include "engine/library/LibraryResource.h"

#include <string>
#include <vector>

namespace engine {

// A caption of the library: a title, a caption style, a text animation, or an intro or
// credit for one project shape (with the media played behind it). Its titles start as the
// descriptor gives them; a title's motion is a motion of its own.
class CaptionResource final : public LibraryResource<ICaptionResource> {
public:
    explicit CaptionResource(std::shared_ptr<const ResourceDescriptor> descriptor);

    int32_t GetFirstTitle(INLETitle** title) override;
    int32_t GetNextTitle(INLETitle* title, INLETitle** next) override;
    // The title mode is a title clip's own (ClipCaption); a library caption keeps none.
    int32_t SetTitleMode(int32_t mode) override;
    int32_t GetBackgroundMediaPath(const wchar_t** path) override;
    int32_t GetSubtype(int32_t* subtype) override;
    bool CanMoveText() override;
    bool CanChangeColors() override;

private:
    std::vector<ComPtr<CaptionTitle>> _titles;
    const std::wstring _background;
};

}  // namespace engine
