// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class CaptionTilteClip;

// What a title line editor tells the title editor window.
class CaptionTilteClipDelegate {
public:
    // The user chose `line` (pressed its overlay); every other line is to be deselected.
    virtual void didSelectedChanged(CaptionTilteClip* line) = 0;

protected:
    ~CaptionTilteClipDelegate() = default;
};
