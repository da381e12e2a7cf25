// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QScrollArea;
class ResourceListView;

// Puts a grid of the picture-in-picture inspector's pages (motion presets, masks) into its
// scrolling page: cells of 100 by 90 with gaps of 2 across and 20 down, on the pages' grey,
// scrolled up and down only. The grid lays its columns out for the page's width less a
// scroll bar.
void placeResourceGrid(QScrollArea* page, ResourceListView* grid, int pageWidth);
