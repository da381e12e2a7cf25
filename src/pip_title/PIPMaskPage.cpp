// SPDX-License-Identifier: GPL-3.0-or-later
#include "pip_title/PIPMaskPage.h"

#include "library/ResourceListView.h"
#include "model/clips/PIPClip.h"
#include "model/project/CommonTimeline.h"
#include "pip_title/PIPResourceGrid.h"

// Ties the mask grid, the floating panel and the bound clip together, with the clip as the only
// store of the chosen mask and its placement. The page is the grid's data source and delegate, so
// a click arrives in selectedViewOfIndex, which sets the mask and then copies the panel's
// placement into the clip's record. Slider changes take the same last step through
// setMaskParameter, which ends in maskChanged. Loading a clip runs the other way, from record to
// panel, without writing. Index 0 of the mask list is special: it keeps the panel hidden.
PIPMaskPage::PIPMaskPage(QWidget* inspector, int pageWidth)
    : _maskView(new ResourceListView), _maskPanel(new PIPMaskPanel(inspector))
{
    _maskView->setIsNeedPlayer(false);
    _maskView->setDataSource(this);
    _maskView->setDelegate(this);
    placeResourceGrid(this, _maskView, pageWidth);
    // Filled before reloadData, because the grid gets its count and its items from this list.
    _maskSourceArr = CommonTimeline::defaultCommonTimeline().allResourcesByType(ResourceType::Mask);
    _maskView->reloadData();
    connect(_maskPanel, &PIPMaskPanel::placementChangedByUser, this, &PIPMaskPage::setMaskParameter);
}

void PIPMaskPage::setClip(const std::shared_ptr<PIPClip>& clip)
{
    _pipClip = clip;
    if (_pipClip)
        initMaskPanelValue();
}

int PIPMaskPage::getSelectMaskIndex() const
{
    const std::shared_ptr<CommonResource> mask = _pipClip ? _pipClip->maskResource() : nullptr;
    if (!mask)
        return 0;
    // Masks are matched by name, so of two with the same name the first is highlighted.
    for (int index = 0; index < _maskSourceArr.size(); ++index) {
        if (_maskSourceArr[index]->name() == mask->name())
            return index;
    }
    return 0;
}

void PIPMaskPage::initMaskPanelValue()
{
    if (_maskSourceArr.isEmpty())
        return;
    const int index = getSelectMaskIndex();
    _maskView->refreshAndSelectNewIndex(index);
    _maskView->scrollToIndex(index);
    // Opening shows the clip's mask as it is; only the user's choices write to the clip.
    if (const std::optional<NLEMaskRecord> record = _pipClip->getMaskParam())
        _maskPanel->setPlacement(*record);
}

void PIPMaskPage::resetMaskPanelParameter()
{
    if (!_pipClip || _maskSourceArr.isEmpty())
        return;
    // The mask is set before the record is read, so the panel loads the placement the clip holds
    // after the change.
    _pipClip->setMaskResource(_maskSourceArr.first());
    _maskView->refreshAndSelectNewIndex(0);
    if (const std::optional<NLEMaskRecord> record = _pipClip->getMaskParam())
        _maskPanel->setPlacement(*record);
    setMaskParameter();
}

void PIPMaskPage::setMaskParameter()
{
    if (!_pipClip)
        return;
    // The clip's current record is the starting point, so the panel replaces only centre and size.
    // Without a record nothing is stored, yet maskChanged still goes out.
    if (const std::optional<NLEMaskRecord> record = _pipClip->getMaskParam())
        _pipClip->setMaskParam(_maskPanel->placement(*record));
    emit maskChanged();
}

void PIPMaskPage::pageChanged(bool shown)
{
    if (shown && getSelectMaskIndex() != 0)
        showPanel();
    else
        hidePanel();
}

void PIPMaskPage::showPanel()
{
    // A panel already on screen is left where it is, so choosing another mask does not move it
    // back to the centre.
    if (_maskPanel && !_maskPanel->isVisible())
        _maskPanel->showCentred();
}

void PIPMaskPage::hidePanel()
{
    // The panel is a child of the inspector, not of this page, so it can be destroyed first; the
    // QPointer is then null.
    if (_maskPanel)
        _maskPanel->hide();
}

int PIPMaskPage::numberOfItemsInResourceListView(ResourceListView* list)
{
    return list == _maskView ? int(_maskSourceArr.size()) : 0;
}

std::shared_ptr<CommonResource> PIPMaskPage::resourceListViewResourceObjectAtIndex(ResourceListView* list, int index)
{
    if (list != _maskView || index < 0 || index >= _maskSourceArr.size())
        return nullptr;
    return _maskSourceArr[index];
}

bool PIPMaskPage::resourceListViewSelectionDidChange(ResourceListView*)
{
    return false;
}

void PIPMaskPage::selectedViewOfIndex(ResourceListView* list, int index)
{
    if (list != _maskView || !_pipClip || index < 0 || index >= _maskSourceArr.size())
        return;
    _pipClip->setMaskResource(_maskSourceArr[index]);
    // The panel's placement carries over to the new mask.
    setMaskParameter();
    if (index != 0)
        showPanel();
    else
        hidePanel();
}
