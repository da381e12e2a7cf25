// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

class MosaicEditView;

// One mosaic rectangle as fractions of the picture: its centre (y from the top) and its size.
struct MosaicEditItem {
    double centerX = 0;
    double centerY = 0;
    double width = 0;
    double height = 0;
};

// What a MosaicEditView asks its owner. The defaults answer: no rectangles, none selected.
class MosaicEditViewDataSource {
public:
    virtual ~MosaicEditViewDataSource() = default;

    // How many rectangles are in use (negative or 0: none).
    virtual int numberOfItemsInMosaicEditView(MosaicEditView* view) const { return 0; }
    // The selected rectangle's index; negative for none.
    virtual int mosaicEditViewSelectedIndex(MosaicEditView* view) const { return -1; }
    virtual MosaicEditItem mosaicEditViewItemAtIndex(MosaicEditView* view, int index) const { return {}; }
    // The indices of the rectangles in use, in the order a press tries them. Entries can have
    // gaps after a deletion; the default is 0 to the count − 1.
    virtual QList<int> mosaicEditViewUsedIndices(MosaicEditView* view) const
    {
        QList<int> indices;
        for (int i = 0; i < numberOfItemsInMosaicEditView(view); ++i)
            indices.append(i);
        return indices;
    }
};
