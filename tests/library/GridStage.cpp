// SPDX-License-Identifier: GPL-3.0-or-later
#include "GridStage.h"

#include "engine/com/ComPtr.h"
#include "engine/program/MediaResource.h"
#include "library/VEResourceBrowserView.h"
#include "library/VEResourceItem.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QScrollBar>
#include <QTest>

namespace librarytest {

// Drives a VEResourceBrowserView with synthetic mouse and key events and records what it reports
// back. The GridStage constructor fills the resource list, makes itself the grid's data source and
// delegate, shows the grid in a scroll area and loads it. The input helpers then send events
// straight to the grid widget; its reporting callbacks append text lines to _calls, which
// takeCalls hands over and empties. A separate check at the end samples pixels to verify
// letterboxed drawing.
void loadSkins()
{
    // The static's initializer runs on the first call only, so later stages in the same process
    // don't add the files again.
    static const bool loaded = SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
    Q_UNUSED(loaded);
}

std::shared_ptr<CommonResource> resource(const QString& name)
{
    engine::MediaResource::Description description;
    description.kind = NLE_RESOURCE_EFFECT;
    description.name = name;
    auto made = CommonResource::resourceWithPointer(makeCom<engine::MediaResource>(description).get());
    made->setType(ResourceType::Effect);
    return made;
}

std::string listText(const QList<int>& indexes)
{
    std::string text = "[";
    // The comma goes before every element but the first, so an empty list gives "[]" and a single
    // 4 gives "[4]".
    for (int i = 0; i < indexes.size(); ++i)
        text += (i ? "," : "") + std::to_string(indexes[i]);
    return text + "]";
}

GridStage::GridStage(int count, bool multiSelect, QSize viewport) : _area(std::make_unique<QScrollArea>())
{
    loadSkins();
    for (int i = 0; i < count; ++i)
        resources.append(resource(QStringLiteral("Tile %1").arg(i)));
    // Must be set before reloadData, since the items are built from this image.
    thumbnail = QImage(80, 60, QImage::Format_RGB32);
    thumbnail.fill(QColor(0x50, 0x50, 0x50));

    _grid = new VEResourceBrowserView;
    _grid->setIsMultiSelecte(multiSelect);
    _grid->setDataSource(this);
    _grid->setDelegate(this);
    _area->setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of the grid here, so _grid stays a plain pointer and is
    // deleted along with _area.
    _area->setWidget(_grid);
    _area->viewport()->setFixedSize(viewport);
    // Adds the scroll bar's width beside the fixed viewport, so the bar doesn't have to share the
    // requested width.
    _area->resize(viewport + QSize(_area->verticalScrollBar()->sizeHint().width(), 0));
    _area->show();
    _area->activateWindow();
    [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(_area.get());
    _grid->reloadData();
    // Drops anything reported during set-up, so the first takeCalls holds only what the test
    // caused.
    _calls.clear();
}

GridStage::~GridStage() = default;

// The item's frame is converted by the grid's widgetRect into the widget coordinates that mouse
// events need. The index isn't checked and must name a loaded item.
QPointF GridStage::thumbnailCentre(int index) const
{
    return _grid->widgetRect(_grid->items()[index]->resourceItemFrame()).center();
}

QPointF GridStage::captionCentre(int index) const
{
    return _grid->widgetRect(_grid->items()[index]->itemTitleFrame()).center();
}

void GridStage::click(int index, Qt::KeyboardModifiers modifiers)
{
    press(thumbnailCentre(index), Qt::LeftButton, modifiers);
    // The centre is worked out again from the item's frame as it stands after the press. The
    // modifiers go with the press only.
    release(thumbnailCentre(index));
}

void GridStage::press(const QPointF& at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QTest::mousePress(_grid, button, modifiers, at.toPoint());
}

void GridStage::moveWithButton(const QPointF& to)
{
    // A move changes no button, hence NoButton, while the held left button is given in the button
    // state. sendEvent returns only after the grid has handled it.
    QMouseEvent move(QEvent::MouseMove, to, _grid->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(_grid, &move);
}

void GridStage::release(const QPointF& at)
{
    QTest::mouseRelease(_grid, Qt::LeftButton, Qt::NoModifier, at.toPoint());
}

// A double click as the window system sends it: press, release, double click, release.
void GridStage::doubleClick(const QPointF& at)
{
    press(at);
    release(at);
    QMouseEvent second(QEvent::MouseButtonDblClick, at, _grid->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(_grid, &second);
    release(at);
}

void GridStage::rightClick(const QPointF& at)
{
    press(at, Qt::RightButton);
    QTest::mouseRelease(_grid, Qt::RightButton, Qt::NoModifier, at.toPoint());
}

void GridStage::key(int key, Qt::KeyboardModifiers modifiers)
{
    // The cast selects the key code overload; a bare int would convert to the char one.
    QTest::keyClick(_grid, Qt::Key(key), modifiers);
}

std::vector<std::string> GridStage::takeCalls(bool keepStops)
{
    std::vector<std::string> calls;
    // The exchange empties _calls at once, so stops filtered out here are lost too: after "select
    // 3", "stop", a plain call returns "select 3" and a following takeCalls(true) returns nothing.
    for (const std::string& call : std::exchange(_calls, {})) {
        if (keepStops || call != "stop")
            calls.push_back(call);
    }
    return calls;
}

// Reads the public list at call time, so a test can change resources and reload the grid.
int GridStage::numberOfRowsInBrowserView(VEResourceBrowserView*)
{
    return int(resources.size());
}

std::unique_ptr<VEResourceItem> GridStage::mediaBrowserObjectValueForRow(VEResourceBrowserView*, int row)
{
    auto item = std::make_unique<VEResourceItem>(resources[row]->name(), thumbnail);
    item->setCommonResoure(resources[row]);
    item->setIsFavorite(favourites.contains(row));
    item->setResourceTip(resources[row]->name());
    return item;
}

bool GridStage::mediaBrowserIsDisplayDownloadResourceView(VEResourceBrowserView*)
{
    return showsDownloadCell;
}

void GridStage::mediaBrowserAddDownloadResourceView(VEResourceBrowserView*, const QRect& rect)
{
    // Noted only while the flag is on, so other tests don't find download lines among their
    // reports.
    if (showsDownloadCell)
        note("download " + std::to_string(rect.x()) + "," + std::to_string(rect.y()) + ","
             + std::to_string(rect.width()) + "," + std::to_string(rect.height()));
}

void GridStage::mediaBrowserDidSelectedRowAtIndex(VEResourceBrowserView*, int index)
{
    note("select " + std::to_string(index));
}

void GridStage::mediaBrowserDoubleClickResourceItem(VEResourceBrowserView*, int index)
{
    note("double " + std::to_string(index));
}

void GridStage::mediaBrowserDoubleClicktEditingTitle(VEResourceBrowserView*, int index)
{
    note("title " + std::to_string(index));
}

void GridStage::mediaBrowserRightMouseHitSelectedItems(VEResourceBrowserView*, const QPoint&,
                                                       const QList<int>& hitItems)
{
    note("right " + listText(hitItems));
}

void GridStage::mediaBrowserDidDeleteSelectedIndexs(VEResourceBrowserView*, const QList<int>& indexes)
{
    note("delete " + listText(indexes));
}

void GridStage::mediaBrowserAddResourcesAtIndexToTimeLine(VEResourceBrowserView*, const QList<int>& indexes)
{
    note("add " + listText(indexes));
}

void GridStage::mediaBrowserStartPlayRect(VEResourceBrowserView*, const QRect&, int index)
{
    note("start " + std::to_string(index));
}

void GridStage::mediaBrowserStopPlayResourceAtIndex(VEResourceBrowserView*, int)
{
    note("stop");
}

bool GridStage::mediaBrowserIsAcceptDragging(VEResourceBrowserView*)
{
    return acceptsDragging;
}

bool GridStage::mediaBrowserTakesDroppedFiles(VEResourceBrowserView*)
{
    return takesFiles;
}

void GridStage::mediaBrowserForDraggingSourceDragDropBrowerViewFileList(VEResourceBrowserView*, QObject*,
                                                                        const QStringList& files)
{
    note("files " + files.join(QLatin1Char('|')).toStdString());
}

void GridStage::mediaBrowserRenameResourceNameSelectedResourceIndex(VEResourceBrowserView*, const QString& name,
                                                                    int index)
{
    note("rename " + name.toStdString() + " " + std::to_string(index));
}

void expectLetterboxedThumbnails(const std::function<std::pair<QImage, QRectF>(const QImage& thumbnail)>& draw)
{
    // Each bar point must fall inside a bar. In a 4:3 place, the widescreen picture fills 75% of
    // the height, leaving 12.5% bars around the 5% point; the portrait one fills about 42% of the
    // width, leaving 29% bars around the 8% point.
    const struct {
        const char* name;
        QSize size;
        QPointF bar;  // from the place's top left, as a share of its size
    } cases[] = {{"widescreen", QSize(160, 90), QPointF(0.5, 0.05)}, {"portrait", QSize(45, 80), QPointF(0.08, 0.5)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage thumbnail(c.size, QImage::Format_RGB32);
        thumbnail.fill(Qt::red);
        const std::pair<QImage, QRectF> drawnAt = draw(thumbnail);
        const QImage& drawn = drawnAt.first;
        const QRectF& place = drawnAt.second;
        // Turns a share into an image pixel: in an 80x60 place at (10,10), (0.5, 0.05) becomes
        // (50,13).
        const auto at = [&](QPointF share) {
            return QColor(drawn.pixel(
                (place.topLeft() + QPointF(share.x() * place.width(), share.y() * place.height())).toPoint()));
        };
        EXPECT_EQ(at(c.bar), QColor(Qt::black));
        // The mirrored point, such as (0.5, 0.95) for (0.5, 0.05), lies in the opposite bar, so a
        // picture pushed against one edge fails.
        EXPECT_EQ(at(QPointF(1, 1) - c.bar), QColor(Qt::black));
        EXPECT_EQ(at(QPointF(0.5, 0.5)), QColor(Qt::red));
    }
}

}  // namespace librarytest
