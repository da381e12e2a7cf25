// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery page of the resource library's views: the resource grid (selection, favourites,
// cut captions, the "Add to Timeline" button, a rubber band being dragged, the download
// cell) and the click-to-apply list with its focused cell.

#include "GalleryPage.h"
#include "GalleryPages.h"
#include "engine/com/ComPtr.h"
#include "engine/program/MediaResource.h"
#include "library/ResourceListView.h"
#include "library/ResourceListViewDataSource.h"
#include "library/VEResourceBrowserView.h"
#include "library/VEResourceBrowserViewDataSource.h"
#include "library/VEResourceBrowserViewDelegate.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

namespace {

const char* const kNames[] = {"Beach at dawn",
                              "Harbour",
                              "City lights at night over the river",
                              "Forest",
                              "Snow",
                              "Interview take 3",
                              "Drone over the hills and far away",
                              "Sunset",
                              "Crowd",
                              "Market",
                              "Bridge",
                              "Rain on the window",
                              "Street",
                              "Cat",
                              "Kitchen",
                              "Mountains",
                              "Fireworks at the end of the summer festival",
                              "Train",
                              "Desert",
                              "Lake"};

// A thumbnail of its own hue: a sky over a darker ground.
QImage thumbnail(int index, QSize size = QSize(80, 60))
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    const QColor sky = QColor::fromHsv((index * 37) % 360, 120, 220);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, sky);
    gradient.setColorAt(1, sky.darker(300));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(sky.darker(180));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(size.width() * 0.3, size.height() * 1.1), size.width() * 0.5, size.height() * 0.5);
    return image;
}

std::shared_ptr<CommonResource> resource(const QString& name)
{
    engine::MediaResource::Description description;
    description.kind = NLE_RESOURCE_EFFECT;
    description.name = name;
    return CommonResource::resourceWithPointer(makeCom<engine::MediaResource>(description).get());
}

// The grid's data source and delegate, owned by the grid.
class GridOwner : public QObject, public VEResourceBrowserViewDataSource, public VEResourceBrowserViewDelegate {
public:
    GridOwner(int count, bool downloadCell, QObject* parent)
        : QObject(parent), _count(count), _downloadCell(downloadCell)
    {
    }
    int numberOfRowsInBrowserView(VEResourceBrowserView*) override { return _count; }
    std::unique_ptr<VEResourceItem> mediaBrowserObjectValueForRow(VEResourceBrowserView*, int row) override
    {
        auto item = std::make_unique<VEResourceItem>(QString::fromLatin1(kNames[row % 20]), thumbnail(row));
        item->setIsFavorite(row % 7 == 2);
        item->setResourceTip(item->name());
        return item;
    }
    bool mediaBrowserIsDisplayDownloadResourceView(VEResourceBrowserView*) override { return _downloadCell; }

private:
    int _count;
    bool _downloadCell;
};

// A grid of `count` tiles in a scroll area of the library pane's size.
QWidget* grid(int count, const QList<int>& selection, bool downloadCell = false)
{
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setFixedSize(530, 300);
    area->setStyleSheet(QStringLiteral("background: #1F2227;"));
    auto* view = new VEResourceBrowserView;
    auto* owner = new GridOwner(count, downloadCell, view);
    view->setIsMultiSelecte(true);
    view->setHasAddButton(true);
    view->setDataSource(owner);
    view->setDelegate(owner);
    area->setWidget(view);
    view->resize(area->viewport()->size());
    view->setNibHeight(area->viewport()->height());
    view->reloadData();
    view->setResourceSelectedIndexs(selection);
    return area;
}

// Presses on the empty margin and drags across the second and third rows, leaving the
// button down so the band stays on screen.
void dragRubberBand(QWidget* control)
{
    auto* view = static_cast<VEResourceBrowserView*>(static_cast<QScrollArea*>(control)->widget());
    const QPointF from(6, 100);
    const QPointF to(260, 250);
    QMouseEvent press(QEvent::MouseButtonPress, from, view->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
}

class ListOwner : public QObject, public ResourceListViewDataSource {
public:
    explicit ListOwner(QObject* parent) : QObject(parent)
    {
        for (int i = 0; i < 9; ++i)
            _resources.append(resource(QStringLiteral("Motion %1").arg(i + 1)));
    }
    int numberOfItemsInResourceListView(ResourceListView*) override { return int(_resources.size()); }
    std::shared_ptr<CommonResource> resourceListViewResourceObjectAtIndex(ResourceListView*, int index) override
    {
        return _resources.value(index);
    }

private:
    CommonResourceList _resources;
};

// The list in a box; its cells' pictures come from the resources, which have none here, so
// they are drawn black, as a resource without a thumbnail is.
QWidget* list(int focus)
{
    auto* box = new QWidget;
    box->setFixedSize(300, 220);
    auto* view = new ResourceListView(box);
    view->resize(300, 220);
    view->setItemSize(QSizeF(80, 70));
    view->setInterSize(QSizeF(10, 8));
    view->setDataSource(new ListOwner(view));
    view->reloadData();
    view->refreshAndSelectNewIndex(focus);
    return box;
}

}  // namespace

GalleryPage* libraryViewsPage()
{
    const auto cell = [](std::function<QWidget*()> make, const QString& caption,
                         std::function<void(QWidget*)> act = {}) {
        return GalleryCell{std::move(make), GalleryState::Normal, caption, std::move(act)};
    };
    auto* page = new GalleryPage(QStringLiteral("Resource library views"));
    page->addRow(QStringLiteral("VEResourceBrowserView"),
                 {cell(
                      [] {
                          return grid(20, {1, 8, 3});
                      },
                      "20 tiles, three selected (3 current), favourites"),
                  cell([] { return grid(20, {}); }, "a rubber band being dragged", dragRubberBand)});
    page->addRow(QStringLiteral(""), {cell([] { return grid(7, {6}, true); }, "7 tiles and a download cell")});
    page->addRow(QStringLiteral("ResourceListView"),
                 {cell([] { return list(0); }, "first cell focused"), cell([] { return list(4); }, "cell 5 focused")});
    return page;
}
