// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/VEResourceBrowserView.h"

#include "library/StringTruncating.h"
#include "library/VEResourceBrowserViewDataSource.h"
#include "library/VEResourceBrowserViewDelegate.h"
#include "library/VEResourceItem.h"
#include "model/core/SettingGrey.h"
#include "model/resources/ResourceDragData.h"
#include "model/skins/SliceAssistant.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "toolkit/ImageButton.h"
#include "toolkit/ToolkitDrawing.h"

#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// Runs the thumbnail grid. reloadData pulls tiles from the data source, sizes the widget and gives
// each tile its rectangles, which painting, hit tests, the rubber band and tooltips then read. A
// left press decides between click, rubber band and drag out; moves carry the gesture on, and the
// release reports it to the delegate and clears its state. Separately, a timer samples the pointer
// to start hover previews. The selection is a list of indexes into _items, and refresh() must
// follow a change to it so that the add button and the frames agree.
const QString kMainform = QStringLiteral("mainform");
constexpr int kHoverInterval = 200;  // ms between hover samples
constexpr int kAutoScrollStep = 8;   // points a rubber band scrolls by outside the view
constexpr int kAddButtonSize = 20;
constexpr qreal kFrameOutset = 3;  // the tile frame lies this far around the thumbnail
constexpr qreal kCaptionFontSize = 11;

// "DraggingRectColor" is a grey level; white when the setting is missing.
QColor rubberBandColor()
{
    return AppSettingGrey(QStringLiteral("DraggingRectColor")).value_or(QColor(Qt::white));
}

QStringList localFilesOf(const QMimeData* data)
{
    // URLs that are not local files are passed over, so an empty list means nothing usable was
    // dragged, which both drag handlers refuse.
    QStringList files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            files.append(url.toLocalFile());
    }
    return files;
}

}  // namespace

VEResourceBrowserView::VEResourceBrowserView(QWidget* parent)
    : QWidget(parent), _addButton(new ImageButton(this)), _titleColor(234, 234, 234)
{
    // Without tracking, Qt sends moves only while a button is down, and hoverMoved would not hear
    // the pointer leave a playing tile.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    _hoverTimer.setInterval(kHoverInterval);
    connect(&_hoverTimer, &QTimer::timeout, this, &VEResourceBrowserView::hoverTick);

    _addButton->setFixedSize(kAddButtonSize, kAddButtonSize);
    // Clicking the button does not take the key focus away from the grid.
    _addButton->setFocusPolicy(Qt::NoFocus);
    _addButton->setToolTip(platform::LocalizedString(QStringLiteral("Add to Timeline")));
    _addButton->setImage(
        SlicesManager::defaultManager().sliceNamed(QStringLiteral("Resource_add_Timeline_Normal"), kMainform));
    _addButton->setAlternateImage(
        SlicesManager::defaultManager().sliceNamed(QStringLiteral("Resource_add_Timeline_Down"), kMainform));
    _addButton->hide();
    connect(_addButton, &QAbstractButton::clicked, this, [this] {
        if (_delegate)
            _delegate->mediaBrowserAddResourcesAtIndexToTimeLine(this, selectionInShownOrder());
    });
}

VEResourceBrowserView::~VEResourceBrowserView()
{
    _hoverTimer.stop();
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
}

void VEResourceBrowserView::setDelegate(VEResourceBrowserViewDelegate* delegate)
{
    // Not owned: the destructor leaves it alone. Null is allowed and simply silences the reports.
    _delegate = delegate;
}

void VEResourceBrowserView::setHasAddButton(bool has)
{
    _hasAddButton = has;
    refresh();
}

void VEResourceBrowserView::setNibHeight(int height)
{
    // Nothing is resized here; the new minimum shows at the next reloadData.
    _nibHeight = _minimumHeight = qMax(0, height);
}

QRectF VEResourceBrowserView::widgetRect(const QRectF& browserRect) const
{
    return fromBottomLeft(browserRect, height());
}

QPointF VEResourceBrowserView::browserPoint(const QPointF& widgetPoint) const
{
    // Mirrors y about the current height, so a result holds only until the next resize. At height
    // 274, widget y 8 becomes 266, the top edge of the first tile (y 206, height 60).
    return {widgetPoint.x(), height() - widgetPoint.y()};
}

// --- Layout ---------------------------------------------------------------------------------

void VEResourceBrowserView::reloadData()
{
    const int count = _dataSource ? qMax(0, _dataSource->numberOfRowsInBrowserView(this)) : 0;
    _items.clear();
    // Without a data source the grid is emptied but keeps its size.
    if (_dataSource) {
        const bool downloadCell = _delegate && _delegate->mediaBrowserIsDisplayDownloadResourceView(this);
        // Rounds up to whole rows: 10 tiles and a download cell in 5 columns give (11 + 4) / 5 =
        // 3.
        const int rows = (count + (downloadCell ? 1 : 0) + _columns - 1) / _columns;
        // This must come before layoutItem, which measures y down from height(). With the default
        // numbers, 3 rows need 86 * 3 + 16 = 274.
        resize(width(), qMax(_minimumHeight, (_itemHeight + _rowGap) * rows + 2 * _topMargin));
        for (int row = 0; row < count; ++row) {
            std::unique_ptr<VEResourceItem> item = _dataSource->mediaBrowserObjectValueForRow(this, row);
            if (!item)
                continue;
            // A row without an item leaves no hole, so after one a tile's index is lower than its
            // data source row.
            const int index = int(_items.size());
            layoutItem(*item, index);
            item->setToolTipTag(index + 1);
            _items.push_back(std::move(item));
        }
        if (_delegate) {
            // A throwaway item borrows layoutItem's arithmetic for the cell after the last row; it
            // never enters _items.
            VEResourceItem cell{QString(), QImage()};
            layoutItem(cell, count);
            _delegate->mediaBrowserAddDownloadResourceView(this, widgetRect(cell.resourceBoundsFrame()).toRect());
        }
    }
    // The selection survives a reload and may now hold indexes past the end, so isValidIndex has
    // to be asked before a tile is looked up from it.
    refresh();
}

void VEResourceBrowserView::layoutItem(VEResourceItem& item, int index) const
{
    // With the default numbers index 7 is column 2, row 1: x = 14 + 2 * 103 = 220 and y = height -
    // (8 + 60 + 86), the tile's bottom edge.
    const int column = index % _columns;
    const int row = index / _columns;
    const qreal x = _leftMargin + column * (_itemWidth + _columnGap);
    const qreal y = height() - (_topMargin + _itemHeight + row * (_itemHeight + _rowGap));
    item.setResourceItemFrame(QRectF(x, y, _itemWidth, _itemHeight));
    // The caption lies in the row gap below the thumbnail: with a gap of 26 it runs from y - 21 to
    // y - 3.
    item.setItemTitleFrame(QRectF(x, y - _rowGap + 5, _itemWidth, _rowGap - 8));
    // The hit rectangle is the thumbnail plus the whole row gap, so rows touch each other, while
    // the column gaps belong to no tile.
    item.setResourceBoundsFrame(QRectF(x, y - _rowGap, _itemWidth, _itemHeight + _rowGap));
}

QScrollArea* VEResourceBrowserView::scrollArea() const
{
    // QScrollArea puts its widget inside a viewport, so the area is the grandparent.
    return parentWidget() ? qobject_cast<QScrollArea*>(parentWidget()->parentWidget()) : nullptr;
}

// The minimum height follows the viewport the grid is shown in; the width fills it.
void VEResourceBrowserView::followViewport(const QSize& viewportSize)
{
    _minimumHeight = qMax(viewportSize.height(), _nibHeight);
    // Only the width changes here; reloadData then derives the height from the new minimum.
    resize(viewportSize.width(), height());
    reloadData();
}

bool VEResourceBrowserView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        followViewport(static_cast<QResizeEvent*>(event)->size());
    // The resize is only observed: the base class returns false, so the viewport still handles it.
    return QWidget::eventFilter(watched, event);
}

// --- Selection ------------------------------------------------------------------------------

void VEResourceBrowserView::setResourceSelectedIndexs(const QList<int>& indexes)
{
    // The delegate is not told of a selection set this way.
    _selection = indexes;
    if (!_selection.isEmpty() && isValidIndex(_selection.last()))
        scrollToItem(_selection.last());
    refresh();
}

// Scrolls so that the bottom left of the tile's hit rectangle is the bottom left of the view.
void VEResourceBrowserView::scrollToItem(int index)
{
    QScrollArea* area = scrollArea();
    if (!area)
        return;
    const QRectF hit = widgetRect(_items[index]->resourceBoundsFrame());
    // The scroll bar clamps the value: the first tile's hit rectangle ends at 94, and in a
    // viewport 200 high the -106 becomes 0.
    area->verticalScrollBar()->setValue(int(hit.bottom()) - area->viewport()->height());
}

void VEResourceBrowserView::deleteAllSelectedItem()
{
    _selection.clear();
    refresh();
}

void VEResourceBrowserView::setTitleColor(const QColor& colour)
{
    _titleColor = colour;
    update();
}

int VEResourceBrowserView::indexOfItemAt(const QPointF& point) const
{
    for (size_t i = 0; i < _items.size(); ++i) {
        // QRectF::contains counts the edges, so a point on the line shared by two rows goes to the
        // upper tile.
        if (_items[i]->resourceBoundsFrame().contains(point))
            return int(i);
    }
    return -1;
}

int VEResourceBrowserView::indexOfThumbnailAt(const QPointF& point) const
{
    for (size_t i = 0; i < _items.size(); ++i) {
        if (_items[i]->resourceItemFrame().contains(point))
            return int(i);
    }
    return -1;
}

bool VEResourceBrowserView::isPointInSelectedItem(const QPointF& point) const
{
    for (int index : _selection) {
        if (isValidIndex(index) && _items[index]->resourceBoundsFrame().contains(point))
            return true;
    }
    return false;
}

// --- Drawing --------------------------------------------------------------------------------

void VEResourceBrowserView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRectF exposed = event->rect();
    for (size_t i = 0; i < _items.size(); ++i) {
        const VEResourceItem& item = *_items[i];
        // Widened because the frame is painted outside the thumbnail; otherwise a repaint touching
        // just the frame could miss the tile.
        const QRectF outer =
            widgetRect(item.resourceBoundsFrame()).adjusted(-kFrameOutset, -kFrameOutset, kFrameOutset, kFrameOutset);
        if (outer.intersects(exposed))
            drawItem(painter, item, _selection.contains(int(i)));
    }
    if (_isRubberBanding)
        drawRubberBand(painter);
}

void VEResourceBrowserView::drawItem(QPainter& painter, const VEResourceItem& item, bool selected) const
{
    const QRectF thumbnail = widgetRect(item.resourceItemFrame());
    // The black shows as bars beside a letterboxed picture, and fills the whole tile when there is
    // no image.
    painter.fillRect(thumbnail, Qt::black);
    if (!item.image().isNull())
        painter.drawImage(letterboxed(item.image().deviceIndependentSize(), thumbnail), item.image());
    const QRectF frame = thumbnail.adjusted(-kFrameOutset, -kFrameOutset, kFrameOutset, kFrameOutset);
    SliceAssistant::draw9PartImage(painter, frame, QStringLiteral("resource_browse_item_background"), kMainform);
    if (item.isFavorite()) {
        const QPixmap mark = SlicesManager::defaultManager().sliceNamed(
            QStringLiteral("Resource_Favorite_Mark"), kMainform, painter.device()->devicePixelRatioF());
        const QSizeF size = mark.deviceIndependentSize();
        const QRectF at(item.resourceItemFrame().topLeft() + QPointF(1, 1), size);  // bottom left, y up
        // The source rectangle is in the pixmap's own pixels and the target in logical units, so a
        // high-density mark keeps its size on screen.
        painter.drawPixmap(widgetRect(at), mark, QRectF(mark.rect()));
    }
    drawCaption(painter, item);
    if (selected)
        SliceAssistant::draw9PartImage(painter, frame, QStringLiteral("resource_browse_item_background_Selected"),
                                       kMainform);
}

// A caption too wide for its rectangle is cut in proportion, whole words first.
void VEResourceBrowserView::drawCaption(QPainter& painter, const VEResourceItem& item) const
{
    const QFont font = toolkitFont(QString(), kCaptionFontSize);
    const QFontMetricsF metrics(font);
    const QRectF rect = widgetRect(item.itemTitleFrame());
    QString caption = item.name();
    const qreal measured = metrics.horizontalAdvance(caption);
    if (measured >= rect.width() && measured > 0) {
        // A 20-character caption measuring 110 in a width of 80 gives int(14.5) - 2 = 12
        // characters. The test for measured > 0 above keeps this from dividing by zero.
        const int length = qMax(0, int(caption.length() * rect.width() / measured) - 2);
        caption = veStringByTruncatingEndToLength(caption, length, true);
    }
    painter.setFont(font);
    painter.setPen(_titleColor);
    painter.drawText(rect, Qt::AlignCenter | Qt::TextDontClip, caption);
}

void VEResourceBrowserView::drawRubberBand(QPainter& painter) const
{
    QPen pen(rubberBandColor(), 2);
    pen.setDashPattern({1.5, 1.5});  // 3 on, 3 off at a width of 2
    pen.setDashOffset(0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(widgetRect(_rubberBandRect));
}

void VEResourceBrowserView::refresh()
{
    const bool show = _hasAddButton && !_selection.isEmpty() && isValidIndex(_selection.last());
    if (show) {
        const QRectF thumbnail = _items[_selection.last()]->resourceItemFrame();
        // In y-upward coordinates thumbnail.y() is the bottom edge, so the button sits in the
        // thumbnail's bottom right corner.
        const QRectF at(thumbnail.x() + _itemWidth - kAddButtonSize, thumbnail.y(), kAddButtonSize, kAddButtonSize);
        _addButton->move(widgetRect(at).topLeft().toPoint());
        _addButton->raise();
    }
    _addButton->setVisible(show);
    update();
}

// --- Mouse ----------------------------------------------------------------------------------

void VEResourceBrowserView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        leftMouseDown(browserPoint(event->position()), event->modifiers(), false);
    else if (event->button() == Qt::RightButton)
        rightMouseDown(browserPoint(event->position()), event->globalPosition().toPoint());
}

void VEResourceBrowserView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a double click here instead of to mousePressEvent, so the
    // selection logic has to run from here too. The action itself waits for the release.
    if (event->button() == Qt::LeftButton)
        leftMouseDown(browserPoint(event->position()), event->modifiers(), true);
}

void VEResourceBrowserView::leftMouseDown(const QPointF& point, Qt::KeyboardModifiers modifiers, bool doubleClick)
{
    _isDoubleClick = doubleClick;
    const bool command = modifiers & Qt::ControlModifier;
    const bool shift = !command && (modifiers & Qt::ShiftModifier);
    // With multiple selection, a plain press on a selected tile keeps the others, so that the
    // whole group can be dragged out.
    if (!_isMultiSelecte || !(isPointInSelectedItem(point) || command || shift))
        _selection.clear();

    _isRubberBanding = true;
    _mouseDownPoint = point;
    const int index = indexOfItemAt(point);
    if (index >= 0) {
        _isRubberBanding = false;
        // Appending again makes the pressed tile the current one. With {2, 5, 7} selected, a plain
        // press on 5 gives {2, 7, 5}, while Ctrl or Shift takes it out and leaves {2, 7}.
        const bool wasSelected = _selection.removeAll(index) > 0;
        if (!wasSelected || !(command || shift))
            _selection.append(index);
    }
    _isRubberBanding = _isRubberBanding && _isMultiSelecte;
    // Tested after the selection has changed, so a tile just deselected does not start a drag.
    _isDragOutArmed = isPointInSelectedItem(point);
    // A refusal stops the band and the drag, but the selection made above stands. The index is -1
    // on empty space.
    if (_delegate && !_delegate->mediaBrowserWillClickResourceItem(this, index))
        _isRubberBanding = _isDragOutArmed = false;
    setFocus(Qt::MouseFocusReason);
    refresh();
}

void VEResourceBrowserView::rightMouseDown(const QPointF& point, const QPoint& globalPos)
{
    const int index = indexOfItemAt(point);
    // Unlike the left button, a refusal here leaves the selection as it was.
    if (_delegate && !_delegate->mediaBrowserWillClickResourceItem(this, index))
        return;
    QList<int> hit;
    if (index < 0) {
        _selection.clear();
    } else {
        hit.append(index);
        // A right click inside the selection keeps all of it, though the delegate's list names
        // only the tile hit.
        if (!_selection.contains(index))
            _selection = {index};
    }
    setFocus(Qt::MouseFocusReason);
    refresh();
    if (_delegate)
        _delegate->mediaBrowserRightMouseHitSelectedItems(this, globalPos, hit);
}

void VEResourceBrowserView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        if (_isRubberBanding) {
            dragRubberBand(browserPoint(event->position()));
            autoScrollTowards(event->position());
            refresh();
        } else if (_isDragOutArmed) {
            startDragOut();
        }
        return;
    }
    if (!event->buttons() && isActiveWindow())
        hoverMoved(browserPoint(event->position()));
}

void VEResourceBrowserView::dragRubberBand(const QPointF& point)
{
    // Taking the smaller corner keeps the size non-negative in every drag direction: from (100,
    // 200) to (60.5, 150) gives x 60.5, y 150, width 39, height 50.
    _rubberBandRect = QRectF(qMin(_mouseDownPoint.x(), point.x()), qMin(_mouseDownPoint.y(), point.y()),
                             std::trunc(std::abs(point.x() - _mouseDownPoint.x())),
                             std::trunc(std::abs(point.y() - _mouseDownPoint.y())));
    // Rebuilt at each movement, so tiles the band has left drop out again, as do tiles picked
    // earlier with Ctrl. The order is by index.
    _selection.clear();
    for (size_t i = 0; i < _items.size(); ++i) {
        if (_items[i]->resourceBoundsFrame().intersects(_rubberBandRect))
            _selection.append(int(i));
    }
}

// A rubber band dragged past the shown part scrolls it by a few points at each movement.
void VEResourceBrowserView::autoScrollTowards(const QPointF& widgetPoint)
{
    QScrollArea* area = scrollArea();
    if (!area)
        return;
    // The viewport's rectangle in widget coordinates, y downward. The band's anchor is kept in
    // grid coordinates, so it stays on its tile while the view scrolls.
    const QRect visible(mapFrom(area->viewport(), QPoint(0, 0)), area->viewport()->size());
    QScrollBar* bar = area->verticalScrollBar();
    // QRect::bottom() is the last row inside, hence the + 1.
    if (widgetPoint.y() >= visible.bottom() + 1)
        bar->setValue(bar->value() + kAutoScrollStep);
    else if (widgetPoint.y() < visible.top())
        bar->setValue(bar->value() - kAutoScrollStep);
}

QList<int> VEResourceBrowserView::selectionInShownOrder() const
{
    // Sorts a copy, because the last entry of _selection marks the current tile.
    QList<int> shown = _selection;
    std::sort(shown.begin(), shown.end());
    return shown;
}

void VEResourceBrowserView::startDragOut()
{
    CommonResourceList resources;
    for (int index : selectionInShownOrder()) {
        if (isValidIndex(index))
            resources.append(_items[index]->commonResoure());
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(ResourceDragData::mimeDataWithResources(resources));
    QPixmap blank(1, 1);
    blank.fill(Qt::transparent);
    drag->setPixmap(blank);
    drag->setHotSpot(QPoint(0, 0));
    // exec returns only when the drag is over. Until then _isDragOutArmed stays true, which makes
    // dragEnterEvent refuse the grid's own resources; clear it any earlier and that check is lost.
    const Qt::DropAction action = drag->exec(Qt::CopyAction);
    _isDragOutArmed = false;
    // When no target took the drag, the gesture is reported as a selection of the tile under the
    // original press.
    if (action == Qt::IgnoreAction && _delegate)
        _delegate->mediaBrowserDidSelectedRowAtIndex(this, _selection.isEmpty() ? -1 : indexOfItemAt(_mouseDownPoint));
}

void VEResourceBrowserView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (_delegate)
        _delegate->mediaBrowserStopPlayResourceAtIndex(this, -1);
    // Must be read before the flags are reset. A band with no width or height is empty, so a press
    // without real movement still counts as a click.
    const bool wasBand = _isRubberBanding && !_rubberBandRect.isEmpty();
    _isRubberBanding = _isDragOutArmed = false;
    bool isClick = true;
    for (const auto& item : _items) {
        if (wasBand && item->resourceBoundsFrame().intersects(_rubberBandRect))
            isClick = false;
    }
    if (!_selection.isEmpty() && _delegate) {
        const QPointF point = browserPoint(event->position());
        // A double click acts on the tile under the release point and narrows the selection to it;
        // on the caption it asks for a rename, elsewhere for the tile's own action.
        if (isClick && _isDoubleClick) {
            const int index = indexOfItemAt(point);
            if (index >= 0) {
                _selection = {index};
                if (_items[index]->itemTitleFrame().contains(point))
                    _delegate->mediaBrowserDoubleClicktEditingTitle(this, index);
                else
                    _delegate->mediaBrowserDoubleClickResourceItem(this, index);
            }
        } else {
            // After a click the last entry is the tile just pressed; after a band the first is the
            // lowest index it touched.
            _delegate->mediaBrowserDidSelectedRowAtIndex(this, isClick ? _selection.last() : _selection.first());
        }
    }
    _isDoubleClick = false;
    _rubberBandRect = QRectF();
    refresh();
}

// --- Keys -----------------------------------------------------------------------------------

void VEResourceBrowserView::keyPressEvent(QKeyEvent* event)
{
    if (!_isMultiSelecte) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        _selection.clear();
        for (size_t i = 0; i < _items.size(); ++i)
            _selection.append(int(i));
        if (!_selection.isEmpty() && _delegate)
            _delegate->mediaBrowserDidSelectedRowAtIndex(this, _selection.first());
        refresh();
    } else if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        // The view removes no tiles itself; they go when the data source changes and reloadData
        // runs.
        if (_delegate)
            _delegate->mediaBrowserDidDeleteSelectedIndexs(this, _selection);
    } else {
        QWidget::keyPressEvent(event);
    }
}

// --- Hover preview --------------------------------------------------------------------------

void VEResourceBrowserView::enterEvent(QEnterEvent* event)
{
    if (isActiveWindow())
        startHoverTimer();
    QWidget::enterEvent(event);
}

void VEResourceBrowserView::leaveEvent(QEvent* event)
{
    stopHoverTimer();
    // A pointer that leaves the grid from a playing tile moves no more inside it: the preview
    // ends here, or its last picture would stay over the tile.
    stopPreview();
    QWidget::leaveEvent(event);
}

void VEResourceBrowserView::startHoverTimer()
{
    // start() on a running timer would begin the interval again, so steady mouse movement would
    // keep putting the tick off.
    if (!_hoverTimer.isActive())
        _hoverTimer.start();
}

void VEResourceBrowserView::stopHoverTimer()
{
    _hoverTimer.stop();
}

// A preview starts when the pointer stood still over a thumbnail for one tick.
void VEResourceBrowserView::hoverTick()
{
    const QPointF point = browserPoint(mapFromGlobal(QCursor::pos()));
    // The first tick at a new place only records it and the next one starts the preview, so the
    // pointer rests for roughly 200 to 400 ms. Scrolling under a still pointer also changes the
    // point.
    if (point != _lastHoverPoint) {
        _lastHoverPoint = point;
        return;
    }
    const int index = indexOfThumbnailAt(point);
    if (index < 0)
        return;
    stopHoverTimer();
    // A non-null _previewRect marks a preview as running; hoverMoved and stopPreview depend on it.
    // The timer stays off until the pointer leaves this rectangle.
    _previewRect = _items[index]->resourceItemFrame();
    if (_delegate)
        _delegate->mediaBrowserStartPlayRect(this, widgetRect(_previewRect).toRect(), index);
}

void VEResourceBrowserView::hoverMoved(const QPointF& point)
{
    // A null rectangle contains no point, so with no preview running each move goes on to keep the
    // timer alive.
    if (_previewRect.contains(point))
        return;
    stopPreview();
    startHoverTimer();
}

void VEResourceBrowserView::stopPreview()
{
    if (_previewRect.isNull())
        return;
    // Cleared before the call, so that a delegate calling back in here does not send a second
    // stop.
    _previewRect = QRectF();
    if (_delegate)
        _delegate->mediaBrowserStopPlayResourceAtIndex(this, -1);
}

// --- Files dropped in -----------------------------------------------------------------------

void VEResourceBrowserView::dragEnterEvent(QDragEnterEvent* event)
{
    const bool refused = !_delegate || !_delegate->mediaBrowserIsAcceptDragging(this) || _isDragOutArmed
                         || !_delegate->mediaBrowserTakesDroppedFiles(this);
    if (refused || localFilesOf(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void VEResourceBrowserView::dropEvent(QDropEvent* event)
{
    const QStringList files = localFilesOf(event->mimeData());
    if (files.isEmpty() || !_delegate) {
        event->ignore();
        return;
    }
    // Reports a copy whatever the source proposed, so a source offering a move is not told to
    // remove its files.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    _delegate->mediaBrowserForDraggingSourceDragDropBrowerViewFileList(this, event->source(), files);
}

// --- Rename, tooltips -----------------------------------------------------------------------

void VEResourceBrowserView::renameResourceItem(int index, QLineEdit* field)
{
    _renameField = field;
    if (!field || !isValidIndex(index))
        return;
    _renameIndex = index;
    field->setGeometry(widgetRect(_items[index]->itemTitleFrame()).toRect());
    field->setReadOnly(false);
    field->setText(_items[index]->name());
    field->show();
    field->setFocus(Qt::OtherFocusReason);
    // Renaming again with the same field must not connect twice, or one edit would end in two
    // calls.
    connect(field, &QLineEdit::editingFinished, this, &VEResourceBrowserView::controlTextDidEndEditing,
            Qt::UniqueConnection);
}

void VEResourceBrowserView::controlTextDidEndEditing()
{
    if (!_renameField)
        return;
    QLineEdit* field = _renameField;
    // Cleared and disconnected before hide(), because hiding a focused field makes it lose focus
    // and emit editingFinished again, which would report the rename twice.
    _renameField = nullptr;
    disconnect(field, &QLineEdit::editingFinished, this, &VEResourceBrowserView::controlTextDidEndEditing);
    const QString text = field->text();
    const int index = _renameIndex;
    field->hide();
    // Without a parent the field is no longer destroyed along with the view.
    field->setParent(nullptr);
    // An empty text drops the rename; an unchanged name is still reported.
    if (!text.isEmpty() && _delegate)
        _delegate->mediaBrowserRenameResourceNameSelectedResourceIndex(this, text, index);
    unsetCursor();
}

bool VEResourceBrowserView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QPointF point = browserPoint(help->pos());
        for (const auto& item : _items) {
            const QRectF title = item->itemTitleFrame();
            // Starts at the caption's bottom edge and is as tall as caption and thumbnail
            // together, 18 + 60 = 78 with the default numbers.
            const QRectF tip(title.x(), title.y(), title.width(), title.height() + item->resourceItemFrame().height());
            if (tip.contains(point) && !item->resourceTip().isEmpty()) {
                QToolTip::showText(help->globalPos(), item->resourceTip(), this, widgetRect(tip).toRect());
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // At this event parentWidget() is still the old parent, and at ParentChange it is the new one.
    // QScrollArea::setWidget reparents the grid to its viewport, which is how the resize filter
    // gets there.
    if (event->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    if (event->type() == QEvent::ParentChange && parentWidget())
        parentWidget()->installEventFilter(this);
    return QWidget::event(event);
}
