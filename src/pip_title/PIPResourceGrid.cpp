// SPDX-License-Identifier: GPL-3.0-or-later
#include "pip_title/PIPResourceGrid.h"

#include "library/ResourceListView.h"

#include <QScrollArea>
#include <QScrollBar>

// Sets up the scrolling page's look and scroll bars, then gives the grid its cell sizes and width
// before handing it to the page.
void placeResourceGrid(QScrollArea* page, ResourceListView* grid, int pageWidth)
{
    page->setFrameShape(QFrame::NoFrame);
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    page->setAutoFillBackground(true);
    QPalette colours = page->palette();
    colours.setColor(QPalette::Window, QColor(65, 65, 65));
    page->setPalette(colours);
    page->setStyleSheet(QStringLiteral("QScrollArea > QWidget > QWidget { background: transparent; }"));
    grid->setItemSize(QSizeF(100, 90));
    grid->setInterSize(QSizeF(2, 20));
    // A page width of 320 with a scroll bar 15 wide leaves 304 for the grid, so an appearing
    // scroll bar covers no cells.
    grid->resize(pageWidth - 1 - page->verticalScrollBar()->sizeHint().width(), 0);
    page->setWidget(grid);
}
