// SPDX-License-Identifier: GPL-3.0-or-later
// The Green Screen page's section rules: the disclosures' and pop-ups' states, the heights and
// the stacking of the items.

#include "pip_title/PIPEffectLayout.h"

#include <gtest/gtest.h>

namespace {

struct Before {
    int state;
    bool borderChosen;
    bool shadowChosen;
};

}  // namespace

TEST(PIPEffectLayout, DisclosuresAndPopUpsChooseStatesByTheTable)
{
    // The border disclosure, pressed in each state with each choice: the state it leads to.
    struct Case {
        Before before;
        int afterBorder;
        int afterShadow;
    };
    const std::vector<Case> cases = {
        // Both closed: opening shows the pop-up, and the controls when something is chosen.
        {{0, false, false}, 1, 3},
        {{0, true, false}, 2, 3},
        {{0, false, true}, 1, 4},
        // Border open with "No Border": closing it gives 0; the shadow opens beside it.
        {{1, false, false}, 0, 5},
        {{1, false, true}, 0, 6},
        {{2, true, false}, 0, 7},
        {{2, true, true}, 0, 8},
        // Shadow open: the border opens beside it, or the shadow closes.
        {{3, false, false}, 5, 0},
        {{3, true, false}, 7, 0},
        {{4, false, true}, 6, 0},
        {{4, true, true}, 8, 0},
        // Both open: closing one keeps the other as it was.
        {{5, false, false}, 3, 1},
        {{6, false, true}, 4, 1},
        {{7, true, false}, 3, 2},
        {{8, true, true}, 4, 2},
    };
    for (const Case& c : cases) {
        const PIPEffectLayout::Visibility shown = PIPEffectLayout::visibility(c.before.state);
        const Before& b = c.before;
        EXPECT_EQ(PIPEffectLayout::displayState(!shown.borderPopup, b.borderChosen, shown.shadowPopup, b.shadowChosen),
                  c.afterBorder)
            << "border pressed in state " << b.state;
        EXPECT_EQ(PIPEffectLayout::displayState(shown.borderPopup, b.borderChosen, !shown.shadowPopup, b.shadowChosen),
                  c.afterShadow)
            << "shadow pressed in state " << b.state;
    }
    // A pop-up's choice: "No Border" then a border in an open section shows the controls.
    EXPECT_EQ(PIPEffectLayout::displayState(true, false, false, false), 1);
    EXPECT_EQ(PIPEffectLayout::displayState(true, true, false, false), 2);
    EXPECT_EQ(PIPEffectLayout::displayState(false, true, true, true), 4);
}

TEST(PIPEffectLayout, HeightsAndStackingFollowTheGaps)
{
    PIPEffectLayout::Items items;
    items.borderButton = QRect(10, 150, 80, 20);
    items.shadowButtonHeight = 20;
    items.shadowButtonBottom = 210;
    items.borderPopupHeight = 22;
    items.borderControlsHeight = 100;
    items.shadowPopupHeight = 24;
    items.shadowControlsHeight = 90;
    const int base = 370 - 210 + 20;
    for (int state : {0, 1, 3, 5})
        EXPECT_EQ(PIPEffectLayout::stateHeight(state, items), 370);
    EXPECT_EQ(PIPEffectLayout::stateHeight(2, items), base + 10 + 22 + 10 + 100);
    EXPECT_EQ(PIPEffectLayout::stateHeight(4, items), base + 10 + 24 + 10 + 90);
    EXPECT_EQ(PIPEffectLayout::stateHeight(6, items), base + 22 + 10 + 24 + 20 + 90);
    EXPECT_EQ(PIPEffectLayout::stateHeight(7, items), base + 24 + 10 + 22 + 20 + 100);
    EXPECT_EQ(PIPEffectLayout::stateHeight(8, items), base + 22 + 20 + 100 + 24 + 20 + 90);

    const PIPEffectLayout::Frames all =
        PIPEffectLayout::stack(8, items, {.popup = 150, .controls = 200, .shadowButton = 80});
    EXPECT_EQ(all.borderPopup, QRect(35, 180, 150, 22));
    EXPECT_EQ(all.borderControls, QRect(35, 212, 200, 100));
    EXPECT_EQ(all.shadowButton, QRect(10, 332, 80, 20));
    EXPECT_EQ(all.shadowPopup, QRect(35, 362, 150, 24));
    EXPECT_EQ(all.shadowControls, QRect(35, 396, 200, 90));
    const PIPEffectLayout::Frames closed =
        PIPEffectLayout::stack(0, items, {.popup = 150, .controls = 200, .shadowButton = 80});
    EXPECT_EQ(closed.shadowButton, QRect(10, 190, 80, 20));
    EXPECT_TRUE(closed.borderPopup.isNull());
    const PIPEffectLayout::Frames shadowOnly =
        PIPEffectLayout::stack(3, items, {.popup = 150, .controls = 200, .shadowButton = 80});
    EXPECT_EQ(shadowOnly.shadowPopup, QRect(35, 220, 150, 24));
}
