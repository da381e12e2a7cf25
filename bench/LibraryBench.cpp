// SPDX-License-Identifier: GPL-3.0-or-later
// The resource grid with 2,000 tiles in a scroll area of the library pane's size (530 x 600):
//
//   BM_ReloadData      the whole reload: 2,000 tiles asked of the data source and laid out
//   BM_PaintScrolling  one step of a scroll (the grid moved by 40 points) and the paint of the
//                      screenful it shows
//
// The target is a screenful within a frame at 60 per second (16 ms).
//
//   build/bench/library_bench

#include "BenchApplication.h"
#include "library/VEResourceBrowserView.h"
#include "library/VEResourceBrowserViewDataSource.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr int kTileCount = 2000;

class Tiles : public VEResourceBrowserViewDataSource {
public:
    Tiles() : _thumbnail(160, 120, QImage::Format_RGB32) { _thumbnail.fill(QColor(0x50, 0x60, 0x70)); }
    int numberOfRowsInBrowserView(VEResourceBrowserView*) override { return kTileCount; }
    std::unique_ptr<VEResourceItem> mediaBrowserObjectValueForRow(VEResourceBrowserView*, int row) override
    {
        auto item = std::make_unique<VEResourceItem>(QStringLiteral("Holiday clip number %1").arg(row), _thumbnail);
        item->setIsFavorite(row % 5 == 0);
        item->setResourceTip(item->name());
        return item;
    }

private:
    QImage _thumbnail;
};

struct Stage {
    Stage()
    {
        area.setFixedSize(530, 600);
        grid = new VEResourceBrowserView;
        grid->setDataSource(&tiles);
        grid->setIsMultiSelecte(true);
        area.setWidget(grid);
        grid->resize(area.viewport()->size());
        grid->reloadData();
        grid->setResourceSelectedIndexs({3, 4, 5});
    }
    Tiles tiles;
    QScrollArea area;
    VEResourceBrowserView* grid;
};

void BM_ReloadData(benchmark::State& state)
{
    Stage stage;
    for (auto _ : state)
        stage.grid->reloadData();
}
BENCHMARK(BM_ReloadData)->Unit(benchmark::kMillisecond);

void BM_PaintScrolling(benchmark::State& state)
{
    Stage stage;
    QImage screen(stage.area.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = stage.area.verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() + 40 >= bar->maximum() ? 0 : bar->value() + 40);
        const QRect shown(-stage.grid->pos(), stage.area.viewport()->size());
        stage.grid->render(&screen, QPoint(), QRegion(shown));
    }
}
BENCHMARK(BM_PaintScrolling)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return bench::runInApplication<QApplication>(
        argc, argv, [] { SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle()); });
}
