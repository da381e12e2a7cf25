// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

class INLETitle;

inline constexpr GUID IID_ICaptionResource = {
    0x090a88d6, 0x4fc8, 0x4ca1, {0x88, 0x80, 0x7d, 0x16, 0x93, 0x1c, 0xbb, 0x2d}};

// A caption resource (titles, caption styles, text animations, intros and credits): a chain
// of titles (QueryInterface on a resource of the caption manager).
class ICaptionResource : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_ICaptionResource; }

    virtual int32_t GetFirstTitle(INLETitle** title) = 0;
    // The title after `title`; fails after the last one.
    virtual int32_t GetNextTitle(INLETitle* title, INLETitle** next) = 0;
    // Title layout mode; an intro or credit title made from the resource is given 0.
    virtual int32_t SetTitleMode(int32_t mode) = 0;
    // Intros and credits: the media file played behind the title.
    virtual int32_t GetBackgroundMediaPath(const wchar_t** path) = 0;
    // 0 title, 1 text animation, 2 caption style, 3 intro or credit 16:9, 4 intro or credit 4:3.
    virtual int32_t GetSubtype(int32_t* subtype) = 0;
    virtual bool CanMoveText() = 0;
    virtual bool CanChangeColors() = 0;

protected:
    ~ICaptionResource() = default;
};
