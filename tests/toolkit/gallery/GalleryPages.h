// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <functional>

class GalleryPage;

// One page of the control gallery: its name (the PNG's base name) and how to make it.
struct GalleryPageEntry {
    QString name;
    std::function<GalleryPage*()> make;
};

// Every page, in order. A toolkit change that adds controls adds its page here.
QList<GalleryPageEntry> galleryPages();

// The pages of the toolkit's foundation: localisable controls, state-image buttons,
// stretched-image views, skinned buttons and pop-up buttons.
GalleryPage* localizablePage();
GalleryPage* stateButtonsPage();
GalleryPage* stretchedViewsPage();
GalleryPage* skinnedButtonsPage();

// The image-drawn value controls: time display, slider, scroller, play slider bar.
GalleryPage* valueControlsPage();

// The player's views.
GalleryPage* playerViewsPage();

// Link labels and small text controls; themed panels, labels and input-blocking overlays;
// the custom cursors with their hot spots.
GalleryPage* linkAndTextControlsPage();
GalleryPage* themedPanelsPage();
GalleryPage* cursorsPage();

// The popover on each side, the pop-up menu and the accordion.
GalleryPage* popUpsPage();

// The resource library's views.
GalleryPage* libraryViewsPage();
