// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class ClipView;
class TimelineViewController;

// Changes the timeline's selection for its controller: the focus of the clip views and of
// their transition views, always written to the model's focus flags too, so that both say
// the same. After a change the preview goes to the selected item (clipViewsFocused), the
// main window refreshes its tools and the picture-in-picture handles over the preview are
// shown or hidden.
class TimelineSelection {
public:
    explicit TimelineSelection(TimelineViewController& controller) : _controller(controller) {}

    // A click on `view`: Ctrl (recorded by the view at its press) toggles it, Shift selects
    // the range from the anchor (the clicked view when there is none) to it, a plain click
    // keeps only this clip and raises it above the others. The clicked view becomes the
    // anchor, except for a Shift-click that found one.
    void setFocusView(ClipView* view);
    // Selects every clip view from `from` to `to` in the list of clip views and no other: the
    // pair is ordered by track type, then picture-in-picture row, then clip index.
    void setFocusFromClipView(ClipView* from, ClipView* to);
    // Selects only the transition at the end of `view`'s clip.
    void setTransitionOfClipViewFocus(ClipView* view);
    // Sets one view's focus and leaves the others alone.
    void setViewNotResetPreFocusViews(ClipView* view, bool focus);
    // Nothing selected, neither clip nor transition.
    void resetAllFocusClipViews();
    // Every view takes the focus its model clip has.
    void reflushFocusViewFromTimeline();
    // Every clip view selected (nothing without one).
    void selectAllClips();

private:
    // Writes the focus of `view` (and of its transition view) into its model clip.
    static void writeFocusToModel(const ClipView& view);
    // The main window's tools follow the selection.
    void updateButtonState();
    // The track area takes the keyboard focus, the tools follow the selection and the
    // picture-in-picture handles are brought up to date.
    void selectionChanged();

    TimelineViewController& _controller;
};
