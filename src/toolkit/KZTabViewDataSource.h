// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class KZTabView;
class QWidget;

// Where a KZTabView's pages and titles come from.
class KZTabViewDataSource {
public:
    virtual ~KZTabViewDataSource() = default;

    virtual int numberOfViewsInTabView(KZTabView* tabView) = 0;
    virtual QString tabViewTitleAtIndex(KZTabView* tabView, int index) = 0;
    // The page at `index`: the same widget every time (the tab view adopts it as a child);
    // none leaves that index without a title button.
    virtual QWidget* tabViewViewAtIndex(KZTabView* tabView, int index) = 0;
    // Whether title clicks open pages with the 0.2 s animation.
    virtual bool animatableForTabView(KZTabView*) { return true; }
};
