// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery page of the image-drawn value controls.

#include "GalleryPage.h"
#include "GalleryPages.h"
#include "model/skins/SlicesManager.h"
#include "toolkit/CustomizeScroller.h"
#include "toolkit/PlaySliderBar.h"
#include "toolkit/TQCustomSliderCell.h"
#include "toolkit/TQTimeView.h"

#include <QLabel>
#include <QScrollArea>
#include <QStringList>

using State = GalleryState;

namespace {

// Builds one page of the widget gallery, with a row for each kind of value control. Factory
// functions create a control and give it a fixed size and sample content, and the page wraps each
// call in a lambda, so a cell holds a recipe for its control instead of a finished widget. Two
// cells also carry a function that takes the widget and sends it a mouse press. Such a function
// casts the widget back to the concrete type its factory created, so factory and press function
// must stay paired.
QPixmap slice(const QString& name)
{
    return SlicesManager::defaultManager().sliceNamed(name, QStringLiteral("mainform"));
}

QWidget* timeView(qint64 milliseconds)
{
    auto* view = new TQTimeView;
    view->setFixedSize(110, 24);
    view->setImage(slice(QStringLiteral("timeview_digits_normal")));
    view->setFocusImage(slice(QStringLiteral("timeview_digits_focus")));
    view->drawTime(milliseconds, QPointF(4, 5), true, 25);
    return view;
}

QWidget* slider(int ticks)
{
    auto* control = new TQCustomSliderCell;
    control->setRange(0, 100);
    control->setValue(30);
    control->setNumberOfTickMarks(ticks);
    // The size hint is read after the tick count is set, so any room it reserves for tick marks is
    // counted.
    control->setFixedSize(160, control->sizeHint().height());
    return control;
}

// A scroll area over `lines` lines of `width` points, with skinned scroll bars.
QWidget* scrolled(int lines, int width)
{
    auto* area = new QScrollArea;
    QStringList text;
    for (int i = 1; i <= lines; ++i)
        text << QStringLiteral("Line %1 of the list, long enough to scroll across").arg(i);
    auto* content = new QLabel(text.join(QLatin1Char('\n')));
    content->setStyleSheet(QStringLiteral("color: #E8EAED; background: #1F2227; padding: 4px;"));
    content->setFixedWidth(width);
    // A QScrollArea does not resize its widget by default, so the label needs its full height
    // here: the width stays fixed and the height grows to hold the lines.
    content->adjustSize();
    area->setWidget(content);
    // The area takes ownership of the new bar, deletes the one it replaces and sets the
    // orientation, which is why both bars are constructed alike.
    area->setVerticalScrollBar(new CustomizeScroller);
    area->setHorizontalScrollBar(new CustomizeScroller);
    // Content 120 wide fits the 180 wide area, and the default policy would then hide the
    // horizontal bar that cell is meant to show.
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setFixedSize(180, 120);
    return area;
}

void pressIncreaseArrow(QWidget* control)
{
    QScrollBar* bar = static_cast<QScrollArea*>(control)->verticalScrollBar();
    // Only a press is sent, without a release. The point is centred and 4 above the bottom edge,
    // so it depends on the bar's current height.
    sendGalleryMouse(bar, QEvent::MouseButtonPress, QPointF(bar->width() / 2.0, bar->height() - 4));
}

QWidget* playSlider(float value, bool pictures)
{
    auto* bar = new PlaySliderBar(QRect(0, 0, 220, 25));
    bar->setFixedSize(220, 25);
    if (pictures) {
        bar->setSliderImage(slice(QStringLiteral("slider-track-image")));
        bar->setPlayedSectionImage(slice(QStringLiteral("slider-played-image")));
    }
    bar->setValue(value);
    return bar;
}

void pressPlaySliderAtAQuarter(QWidget* control)
{
    auto* bar = static_cast<PlaySliderBar*>(control);
    // The bar's own measures place the press: with a left distance of 10 and a track length of
    // 200, x is 10 + 50 = 60.
    const QPointF at(bar->sliderLeftDistance() + bar->trackLength() / 4, bar->height() / 2.0);
    sendGalleryMouse(bar, QEvent::MouseButtonPress, at);
}

}  // namespace

GalleryPage* valueControlsPage()
{
    auto* page = new GalleryPage(QStringLiteral("Time display, slider, scroller and play slider bar"));
    // Times are in milliseconds: 63040 is 60000 + 3000 + 40, and 3723040 is 3600000 + 120000 +
    // 3000 + 40.
    page->addRow(QStringLiteral("TQTimeView"),
                 {{[] { return timeView(0); }, State::Normal, "0"},
                  {[] { return timeView(63040); }, State::Normal, "1 min 3 s 40 ms"},
                  {[] { return timeView(3723040); }, State::Normal, "1 h 2 min 3 s 40 ms"}});
    page->addRow(QStringLiteral("TQCustomSliderCell"), {{[] { return slider(0); }, State::Normal, {}},
                                                        {[] { return slider(5); }, State::Normal, "tick marks"},
                                                        {[] { return slider(0); }, State::Pressed, "dragged"},
                                                        {[] { return slider(5); }, State::Disabled, {}},
                                                        {[] { return slider(0); }, State::Focused, {}}});
    page->addRow(QStringLiteral("CustomizeScroller"),
                 {{[] { return scrolled(30, 400); }, State::Normal, {}},
                  {[] { return scrolled(30, 400); }, State::Normal, "arrow pressed", pressIncreaseArrow},
                  {[] { return scrolled(30, 120); }, State::Normal, "fits across: no knob"}});
    page->addRow(
        QStringLiteral("PlaySliderBar"),
        {{[] { return playSlider(0, true); }, State::Normal, "0"},
         {[] { return playSlider(30, true); }, State::Normal, "30"},
         {[] { return playSlider(100, true); }, State::Normal, "100"},
         {[] { return playSlider(0, true); }, State::Pressed, "pressed at a quarter", pressPlaySliderAtAQuarter},
         {[] { return playSlider(60, false); }, State::Normal, "no pictures"}});
    return page;
}
