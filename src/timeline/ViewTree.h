// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Adding views to and taking them off the timeline's views. A view that someone hid stays
// hidden wherever it is put (rows without clips, heads of hidden rows); any other view shows
// as soon as its new parent does.
class ViewTree {
public:
    // True when the view was hidden on purpose (hide(), setHidden(true)), whatever its parent.
    static bool isHiddenView(const QWidget& view);
    // Makes `child` a child of `parent` (when it is not one already), keeping it hidden when it
    // was hidden on purpose and showing it otherwise.
    static void adopt(QWidget& parent, QWidget& child);
    // Takes the view off the screen and off its parent at once, keeping it in its window (in a
    // hidden holder): taking a view out of its window walks the window's whole chain of focus,
    // which for thousands of clip views costs more than all the rest of a rebuild.
    static void setAside(QWidget& view);
    // Sets the view aside and deletes it later, so that a view may be discarded from inside its
    // own event handler.
    static void discard(QWidget* view);
};
