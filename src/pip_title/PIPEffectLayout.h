// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

// The rules of the "Green Screen" page's two collapsible sections, border and shadow: which
// of their four items show in each of the nine layout states, the state the sections'
// disclosures and pop-ups lead to, each state's panel height and where the items stack.
// Plain values, so that the page that draws them and the tests share one table.
class PIPEffectLayout {
public:
    static constexpr int kStateCount = 9;
    static constexpr int kPanelHeight = 370;
    static constexpr int kIndent = 25;      // pop-ups and controls right of the disclosure buttons
    static constexpr int kItemGap = 10;     // between a heading and its pop-up, a pop-up and its controls
    static constexpr int kSectionGap = 20;  // above the shadow section

    // What shows in a state (the two disclosure buttons always show).
    struct Visibility {
        bool borderPopup = false;
        bool borderControls = false;
        bool shadowPopup = false;
        bool shadowControls = false;
        bool operator==(const Visibility&) const = default;
    };
    static Visibility visibility(int state);

    // The state for open or closed sections with or without a choice other than "none": a
    // section's pop-up shows while it is open, its controls when a border or shadow is chosen
    // too. The disclosures call it with their own section's openness toggled, the pop-ups with
    // their new choice.
    static int displayState(bool borderOpen, bool borderChosen, bool shadowOpen, bool shadowChosen);

    // The page's items as laid out once: their heights and the border button's frame (top-down
    // points inside the panel), and how far above the bottom of the panel (kPanelHeight) the
    // shadow button's bottom edge lies as first placed.
    struct Items {
        QRect borderButton;
        int shadowButtonHeight = 0;
        int shadowButtonBottom = 0;
        int borderPopupHeight = 0;
        int borderControlsHeight = 0;
        int shadowPopupHeight = 0;
        int shadowControlsHeight = 0;
    };
    // The panel's height in a state.
    static int stateHeight(int state, const Items& items);

    // Where the items go in a state, stacked down from the border button (top-down points;
    // the hidden ones keep an empty frame).
    struct Frames {
        QRect borderPopup;
        QRect borderControls;
        QRect shadowButton;
        QRect shadowPopup;
        QRect shadowControls;
    };
    // The widths of the pop-ups, of the controls and of the shadow button.
    struct Widths {
        int popup = 0;
        int controls = 0;
        int shadowButton = 0;
    };
    static Frames stack(int state, const Items& items, Widths widths);
};
