// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/ResourceListViewDataSource.h"
#include "library/ResourceListViewDelegate.h"
#include "model/resources/CommonResource.h"
#include "pip_title/PIPMaskPanel.h"

#include <QPointer>
#include <QScrollArea>

#include <memory>

class PIPClip;
class ResourceListView;

// The picture-in-picture inspector's "Mask" page: a grid of the library's masks (resource
// type 14, no preview under the pointer) with the clip's mask highlighted, and the floating
// mask panel (PIPMaskPanel) that places it. A click gives the clip the mask and keeps the
// panel's placement; the panel shows only while the page is open and the mask is not the
// first one, which hides nothing. Every change goes to the clip through its undoable setters
// and is announced by maskChanged, so the inspector redraws its preview. Without masks in the
// library the grid is empty and nothing is written.
class PIPMaskPage : public QScrollArea, public ResourceListViewDataSource, public ResourceListViewDelegate {
    Q_OBJECT

public:
    // The panel floats over `inspector`; `pageWidth` is the page's width in the tab view.
    PIPMaskPage(QWidget* inspector, int pageWidth);

    // Loads the clip's mask: highlights it and, when the clip has none, gives it the first
    // mask; then fills the panel from the clip's record and writes it back. Null forgets it.
    void setClip(const std::shared_ptr<PIPClip>& clip);
    // Back to the first mask at its own placement; the panel goes.
    void resetMaskPanelParameter();
    // The inspector opened another page (`shown`: this one): the panel shows for a mask other
    // than the first while the page is open, and goes otherwise.
    void pageChanged(bool shown);
    void hidePanel();
    // The index of the first mask named like the clip's, 0 when none is.
    int getSelectMaskIndex() const;

    ResourceListView* maskView() const { return _maskView; }
    PIPMaskPanel* maskPanel() const { return _maskPanel; }

    int numberOfItemsInResourceListView(ResourceListView* list) override;
    std::shared_ptr<CommonResource> resourceListViewResourceObjectAtIndex(ResourceListView* list, int index) override;
    bool resourceListViewSelectionDidChange(ResourceListView* list) override;
    void selectedViewOfIndex(ResourceListView* list, int index) override;

signals:
    // The clip's mask or its placement changed.
    void maskChanged();

private:
    void initMaskPanelValue();
    // The panel's placement into the clip's record (centre = edge + size / 2).
    void setMaskParameter();
    void showPanel();

    std::shared_ptr<PIPClip> _pipClip;
    CommonResourceList _maskSourceArr;
    ResourceListView* _maskView = nullptr;
    QPointer<PIPMaskPanel> _maskPanel;
};
