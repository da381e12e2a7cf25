// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/MosaicEditViewDataSource.h"

class MosaicEditView;

// What a MosaicEditView tells its owner. The defaults do nothing.
class MosaicEditViewDelegate {
public:
    virtual ~MosaicEditViewDelegate() = default;

    // A press picked the rectangle at `index`; the owner selects it.
    virtual void mosaicEditViewSelectedItemChanged(MosaicEditView* view, int index) {}
    // The selected rectangle was moved or resized (or clicked): where it now lies, as fractions.
    virtual void mosaicEditViewSelectedItemEditMosaicRect(MosaicEditView* view, const MosaicEditItem& item) {}
};
