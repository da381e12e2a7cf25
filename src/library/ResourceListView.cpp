// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/ResourceListView.h"

#include "library/ItemView.h"
#include "library/ResourceListPreview.h"
#include "library/ResourceListViewDataSource.h"
#include "library/ResourceListViewDelegate.h"
#include "model/core/GlobalData.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace {

// A height that would leave a strip of the list uncovered is taken back to the one the
// editors' scroll views were measured with.
constexpr int kOverlongHeight = 2440;
constexpr int kOverlongCut = 370;

}  // namespace

ResourceListView::ResourceListView(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and the preview on hover
    // would not start.
    setMouseTracking(true);
}

void ResourceListView::setBackgroundImage(const QImage& image)
{
    _backgroundImage = image;
    update();
}

int ResourceListView::numberOfItemsInResourceListView()
{
    // A negative count is taken as 0, so callers can use the result as a size.
    return _dataSource ? qMax(0, _dataSource->numberOfItemsInResourceListView(this)) : 0;
}

std::shared_ptr<CommonResource> ResourceListView::resourceObjectAtIndex(int index)
{
    return _dataSource ? _dataSource->resourceListViewResourceObjectAtIndex(this, index) : nullptr;
}

bool ResourceListView::resourceListViewSelectionDidChange()
{
    return _dataSource ? _dataSource->resourceListViewSelectionDidChange(this) : true;
}

void ResourceListView::resourceListViewDidDoubleClicked()
{
    if (_dataSource)
        _dataSource->resourceListViewDidDoubleClicked(this);
}

// --- Geometry -------------------------------------------------------------------------------

int ResourceListView::columns() const
{
    const qreal gap = _interSize.width();
    // n columns need n cells and n + 1 gaps, so one gap is taken off before dividing. Width 320,
    // gap 10 and cells 90 wide give 310 / 100, so 3 columns. The gap and cell width must not add
    // up to zero.
    const int fitting = int((int(width()) - gap) / (gap + _itemSize.width()));
    return qMax(1, fitting);
}

qreal ResourceListView::horizontalGap() const
{
    const int count = columns();
    // Shares the space the cells leave over among the gaps, both edges included: 320 - 3 * 90 = 50
    // over 4 gaps is 12.5, not the wanted 10.
    return (width() - count * _itemSize.width()) / (count + 1);
}

QRectF ResourceListView::rectOfIndex(int index) const
{
    const int count = columns();
    const qreal gap = horizontalGap();
    // Cells fill row by row: with 3 columns, index 4 is row 1, column 1. With a real gap of 12.5
    // and cells 90 by 60 set 8 apart vertically, its corner is at x 115, y 76.
    const int row = index / count;
    const int column = index % count;
    return QRectF(gap + column * (_itemSize.width() + gap),
                  _interSize.height() + row * (_itemSize.height() + _interSize.height()), _itemSize.width(),
                  _itemSize.height());
}

int ResourceListView::indexAtPoint(const QPointF& point)
{
    // Checked before the divisions, because int() cuts toward zero and would turn a slightly
    // negative position into row or column 0.
    if (point.x() < 0 || point.y() < 0)
        return kNoItem;
    const int column = int(point.x() / (_itemSize.width() + horizontalGap()));
    const int row = int(point.y() / (_itemSize.height() + _interSize.height()));
    // In the right margin the division gives one column too many: x 315 at a step of 102.5 gives
    // column 3, whose index would belong to the next row's first cell.
    if (column >= columns())
        return kNoItem;
    const int index = row * columns() + column;
    // The divisions count a gap as part of a cell's step, so the rectangle test is what rejects
    // points between cells.
    if (index < numberOfItemsInResourceListView() && rectOfIndex(index).contains(point))
        return index;
    return kNoItem;
}

// --- Cells ----------------------------------------------------------------------------------

void ResourceListView::reloadData()
{
    const int count = numberOfItemsInResourceListView();
    // Rounds up, so that a part-filled last row counts: 7 items in 3 columns make 3 rows.
    const int rows = (count + columns() - 1) / columns();
    int listHeight = int(rows * (_itemSize.height() + _interSize.height()) + _interSize.height());
    // At least as tall as the parent, so that the background also covers the space below a short
    // list.
    if (parentWidget())
        listHeight = qMax(listHeight, parentWidget()->height());
    if (listHeight == kOverlongHeight)
        listHeight -= kOverlongCut;
    resize(width(), listHeight);

    // Must come before the cells are deleted and _cells is cleared, since it looks for the
    // preview's parent in _cells.
    detachPreview();
    qDeleteAll(_cells);
    _cells.clear();
    // Also 0 for an empty list, where cellAt(0) is null.
    _focusIndex = 0;
    for (int i = 0; i < count; ++i) {
        const QRectF frame = rectOfIndex(i);
        auto* cell = new ItemView(
            QRect(int(std::floor(frame.x())), int(std::floor(frame.y())), int(frame.width()), int(frame.height())),
            this);
        // Without a resource the cell stays blank but is still added, so that positions in _cells
        // match the data source's indexes.
        if (const std::shared_ptr<CommonResource> resource = resourceObjectAtIndex(i)) {
            cell->setImage(resource->image());
            cell->setTitle(resource->name());
        }
        cell->show();
        _cells.append(cell);
        if (i == 0)
            updateSelectView(0, -1);
    }
    update();
}

ItemView* ResourceListView::cellAt(int index) const
{
    return index >= 0 && index < _cells.size() ? _cells[index] : nullptr;
}

void ResourceListView::updateSelectView(int newIndex, int oldIndex)
{
    // The old cell is unfocused last, so the two indexes must differ: equal ones would leave the
    // cell unfocused while _focusIndex still names it. A negative index skips its half.
    if (newIndex >= 0) {
        if (ItemView* cell = cellAt(newIndex))
            cell->setIsFocus(true);
        _focusIndex = newIndex;
    }
    if (oldIndex >= 0) {
        if (ItemView* cell = cellAt(oldIndex))
            cell->setIsFocus(false);
    }
}

void ResourceListView::refreshAndSelectNewIndex(int index)
{
    if (index == kNoItem || index == _focusIndex)
        return;
    // Unlike a click, this moves the focus without telling the delegate.
    updateSelectView(index, _focusIndex);
}

void ResourceListView::setSelectedIndex(int index)
{
    if (_focusIndex != 0)
        updateSelectView(index, _focusIndex);
}

void ResourceListView::scrollToIndex(int index)
{
    if (!parentWidget())
        return;
    const QRectF cell = rectOfIndex(index);
    const qreal half = parentWidget()->height() / 2.0;
    const qreal rowHeight = _itemSize.height() + _interSize.height();
    // Leaves the list alone near either end. With a parent 400 high and rows of 68, a cell must
    // start at y 268 or lower to be scrolled to.
    if (half > (height() - cell.y()) + cell.height() || half > cell.y() - rowHeight)
        return;
    // For index 12 in 3 columns this is (4 - 1) * 68 = 204, just above row 3, which starts at 212.
    const int top = (index / columns() - 1) * int(rowHeight);  // the row above the cell at the top
    // A scroll area's content sits in its viewport, so the area is the grandparent. Its scroll bar
    // has to do the move to stay in step; without an area the list moves itself.
    if (auto* area = qobject_cast<QScrollArea*>(parentWidget()->parentWidget()))
        area->verticalScrollBar()->setValue(top);
    else
        move(x(), -top);
    update();
}

// --- Mouse ----------------------------------------------------------------------------------

void ResourceListView::mousePressEvent(QMouseEvent* event)
{
    const int index = indexAtPoint(event->position());
    // A click on the focused cell does nothing, so the resource is not applied a second time.
    if (index == kNoItem || index == _focusIndex)
        return;
    // The focus moves first, so the delegate already finds the new focusIndex().
    updateSelectView(index, _focusIndex);
    if (_delegate)
        _delegate->selectedViewOfIndex(this, index);
}

void ResourceListView::mouseMoveEvent(QMouseEvent* event)
{
    if (!_isNeedPlayer)
        return;
    const int index = indexAtPoint(event->position());
    ResourceListPreview* preview = ResourceListPreview::shared();
    if (index == kNoItem) {
        if (preview)
            preview->stop();
        return;
    }
    previewInView(cellAt(index), index);
}

void ResourceListView::previewInView(ItemView* cell, int index)
{
    ResourceListPreview* preview = ResourceListPreview::shared();
    const std::shared_ptr<CommonResource> resource = resourceObjectAtIndex(index);
    if (!preview || !cell || !resource)
        return;
    const QVariantMap stream = resource->resourceStream();
    // Moves within one cell arrive here again and again; without the superview test each would
    // restart playback.
    if (stream.isEmpty() || preview->superview() == cell)
        return;
    // The player is stopped and taken out of its old cell before it gets the new stream, and
    // starts only once it sits in the new cell.
    preview->stop();
    preview->setSuperview(nullptr, QRect());
    preview->setResource(stream);
    preview->setSuperview(cell, cell->imageRect().toRect());
    preview->play();
}

// The preview must not go down with a cell the list deletes.
void ResourceListView::detachPreview()
{
    ResourceListPreview* preview = ResourceListPreview::shared();
    // The player is shared, so it is left alone while it sits in a view that is not one of this
    // list's cells.
    if (preview && _cells.contains(preview->superview())) {
        preview->stop();
        preview->setSuperview(nullptr, QRect());
    }
}

void ResourceListView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The image is stretched over the whole list and replaces the colour fill.
    if (!_backgroundImage.isNull()) {
        painter.drawImage(rect(), _backgroundImage);
        return;
    }
    const QVariant setting = g_dicAppSetting.value(QStringLiteral("PIPResouceListBkgColor"));
    QBrush fill(QColor(65, 65, 65));
    // The setting may hold a colour or a brush; with another type, or none, the dark grey stays.
    if (setting.metaType() == QMetaType::fromType<QColor>())
        fill = QBrush(setting.value<QColor>());
    else if (setting.metaType() == QMetaType::fromType<QBrush>())
        fill = setting.value<QBrush>();
    painter.fillRect(rect(), fill);
}
