// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery page of the player's views: sliders, the host view, the control bar, the music
// cover, the picture's surround and the time display.

#include "GalleryPage.h"
#include "GalleryPages.h"
#include "player/CustomPlayerProgressTimeField.h"
#include "player/CustomSliderBar.h"
#include "player/FullScreenControlView.h"
#include "player/MyMusicImageView.h"
#include "player/MyTimeRevealedView.h"
#include "player/PIPPlayerProgressView.h"
#include "player/PlayerBackgroundView.h"
#include "player/PlayerBkgImageView.h"
#include "player/PlayerProgressView.h"

#include <QHBoxLayout>

namespace {

// Builds the page of player views from small factories that create a widget, fix its size and give
// it a value to show. The page function wraps these factories in cells, and GalleryPage::addRow()
// calls them and takes over the widgets. Each cell is in the Normal state without an act, so what
// it shows is set entirely at construction and applyStates() changes nothing here.
template <typename Widget>
Widget* sized(Widget* widget, int width, int height)
{
    widget->setFixedSize(width, height);
    return widget;
}

// A slider of 10 s with its knob at `pos` ms.
template <typename Slider>
QWidget* slider(qint64 pos, int height = 20)
{
    // Serves several slider classes that share setLength() and setPos(), both in milliseconds. The
    // length is set first, so the position is given against a known range: 3300 lies 33% along
    // 10000.
    auto* bar = sized(new Slider, 228, height);
    bar->setLength(10000);
    bar->setPos(pos);
    return bar;
}

QWidget* timeDisplay(qint64 time)
{
    auto* view = sized(new MyTimeRevealedView, 136, 36);
    view->setTimeLength(time);
    return view;
}

// The full-screen control bar: its background with a slider between two time labels.
QWidget* controlBar()
{
    auto* bar = sized(new FullScreenControlView, 420, 36);
    auto* layout = new QHBoxLayout(bar);
    // With no vertical margins the 36 px slider fits the bar's full height. The side margins leave
    // 400 of the 420 px for the three children.
    layout->setContentsMargins(10, 0, 10, 0);
    auto* elapsed = new CustomPlayerProgressTimeField;
    elapsed->setText(QStringLiteral("00:00:04:05"));
    auto* total = new CustomPlayerProgressTimeField;
    total->setText(QStringLiteral("00:00:10:00"));
    layout->addWidget(elapsed);
    // The stretch gives the spare width to the slider's cell, but the slider itself stays at the
    // 228 px fixed by slider(). The position of 4200 ms agrees with the elapsed text 00:00:04:05
    // at 40 ms a frame: 4 s and 5 frames.
    layout->addWidget(slider<PlayerProgressView>(4200, 36), 1);
    layout->addWidget(total);
    return bar;
}

}  // namespace

GalleryPage* playerViewsPage()
{
    // Lets the rows below give only a factory and a caption; the act keeps its empty default.
    const auto cell = [](std::function<QWidget*()> make, const QString& caption) {
        return GalleryCell{std::move(make), GalleryState::Normal, caption};
    };
    auto* page = new GalleryPage(QStringLiteral("Player views"));
    // Covers both ends of the range and a point between them, where the knob's placement is
    // easiest to get wrong.
    page->addRow(QStringLiteral("CustomSliderBar"),
                 {cell([] { return slider<CustomSliderBar>(0); }, "at 0"),
                  cell([] { return slider<CustomSliderBar>(3300); }, "at 3.3 s"),
                  cell([] { return slider<CustomSliderBar>(10000); }, "at the end")});
    page->addRow(QStringLiteral("PIPPlayerProgressView"),
                 {cell([] { return slider<PIPPlayerProgressView>(0, 36); }, "at 0"),
                  cell([] { return slider<PIPPlayerProgressView>(6500, 36); }, "at 6.5 s")});
    page->addRow(QStringLiteral("FullScreenControlView"), {cell(controlBar, "with time fields and a slider")});
    page->addRow(QStringLiteral("PlayerBackgroundView"),
                 {cell([] { return sized(new PlayerBackgroundView, 160, 90); }, "empty")});
    page->addRow(QStringLiteral("MyMusicImageView"),
                 {cell([] { return sized(new MyMusicImageView, 272, 153); }, "272 x 153"),
                  cell([] { return sized(new MyMusicImageView, 100, 80); }, "narrower than the cover")});
    page->addRow(QStringLiteral("PlayerBkgImageView"),
                 {cell([] { return sized(new PlayerBkgImageView, 160, 40); }, "the setting: the canvas colour")});
    // The captions count frames of 40 ms: 880 / 40 is 22 frames, and 4120 is 4 s plus 120 / 40 = 3
    // frames. The last value is 3600 + 120 + 3 s with 480 ms, or 12 frames, left over.
    page->addRow(QStringLiteral("MyTimeRevealedView"),
                 {cell([] { return timeDisplay(0); }, "0"), cell([] { return timeDisplay(880); }, "22 frames"),
                  cell([] { return timeDisplay(4120); }, "4 s 3 frames"),
                  cell([] { return timeDisplay(83000); }, "1 min 23 s"),
                  cell([] { return timeDisplay(3723480); }, "1 h 2 min 3 s")});
    return page;
}
