// SPDX-License-Identifier: GPL-3.0-or-later
#include "pip_title/PIPEffectLayout.h"

// Lays out the border and shadow sections of a panel from a numbered state. visibility turns the
// state into four flags for the two popups and two control groups, and displayState goes the other
// way by searching for the state whose flags match. stack then places the shown items downwards
// from the border button, while stateHeight gives the panel's height for the same state.
PIPEffectLayout::Visibility PIPEffectLayout::visibility(int state)
{
    switch (state) {
    case 1: return {true, false, false, false};
    case 2: return {true, true, false, false};
    case 3: return {false, false, true, false};
    case 4: return {false, false, true, true};
    case 5: return {true, false, true, false};
    case 6: return {true, false, true, true};
    case 7: return {true, true, true, false};
    case 8: return {true, true, true, true};
    default: return {};
    }
}

int PIPEffectLayout::displayState(bool borderOpen, bool borderChosen, bool shadowOpen, bool shadowChosen)
{
    // A choice counts only while its section is open: border open without a choice plus shadow
    // open with one gives state 6, and a border choice in a closed section is ignored.
    const Visibility wanted{borderOpen, borderOpen && borderChosen, shadowOpen, shadowOpen && shadowChosen};
    for (int state = 0; state < kStateCount; ++state) {
        if (visibility(state) == wanted)
            return state;
    }
    // States 1 to 8 cover each mix of closed, open and open with a choice except both closed,
    // which ends up as 0.
    return 0;
}

int PIPEffectLayout::stateHeight(int state, const Items& items)
{
    // B: the part of the panel below the shadow button as first laid out, plus its gap.
    const int base = kPanelHeight - items.shadowButtonBottom + kSectionGap;
    // Only states that show a control group get a computed height. The sums are written out
    // separately from stack, so changing a gap in one does not change the other.
    switch (state) {
    case 2: return base + kItemGap + items.borderPopupHeight + kItemGap + items.borderControlsHeight;
    case 4: return base + kItemGap + items.shadowPopupHeight + kItemGap + items.shadowControlsHeight;
    case 6:
        return base + items.borderPopupHeight + kItemGap + items.shadowPopupHeight + kSectionGap
               + items.shadowControlsHeight;
    case 7:
        return base + items.shadowPopupHeight + kItemGap + items.borderPopupHeight + kSectionGap
               + items.borderControlsHeight;
    case 8:
        return base + items.borderPopupHeight + kSectionGap + items.borderControlsHeight + items.shadowPopupHeight
               + kSectionGap + items.shadowControlsHeight;
    default: return kPanelHeight;
    }
}

PIPEffectLayout::Frames PIPEffectLayout::stack(int state, const Items& items, Widths widths)
{
    const Visibility shown = visibility(state);
    const int x = items.borderButton.x() + kIndent;
    // Items that are not shown keep the default frame.
    Frames frames;
    // QRect::bottom() is the last row inside the rectangle, so the next free row is one further: y
    // 10 and height 20 give 29, then 30.
    int bottom = items.borderButton.bottom() + 1;
    if (shown.borderPopup) {
        frames.borderPopup = QRect(x, bottom + kItemGap, widths.popup, items.borderPopupHeight);
        bottom = frames.borderPopup.bottom() + 1;
    }
    if (shown.borderControls) {
        frames.borderControls = QRect(x, bottom + kItemGap, widths.controls, items.borderControlsHeight);
        bottom = frames.borderControls.bottom() + 1;
    }
    // Placed in each state, below whatever the border section shows, so opening that section
    // pushes it down.
    frames.shadowButton =
        QRect(items.borderButton.x(), bottom + kSectionGap, widths.shadowButton, items.shadowButtonHeight);
    bottom = frames.shadowButton.bottom() + 1;
    if (shown.shadowPopup) {
        frames.shadowPopup = QRect(x, bottom + kItemGap, widths.popup, items.shadowPopupHeight);
        bottom = frames.shadowPopup.bottom() + 1;
    }
    if (shown.shadowControls)
        frames.shadowControls = QRect(x, bottom + kItemGap, widths.controls, items.shadowControlsHeight);
    return frames;
}
