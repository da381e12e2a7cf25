// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class CaptionEditView;

// What a title line's overlay tells its line editor.
class CaptionEditViewDelegate {
public:
    // The overlay was pressed.
    virtual void didSeletedCaptionEditView(CaptionEditView* view) = 0;
    // The overlay moved one drag step.
    virtual void changeCaptionEditViewPosition(CaptionEditView* view) = 0;

protected:
    ~CaptionEditViewDelegate() = default;
};
