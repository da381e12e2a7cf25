// SPDX-License-Identifier: GPL-3.0-or-later
#include "GalleryPages.h"

// Pairs each page's name with the function that builds it; the table stores the functions
// uncalled, so no page or widget exists until a caller runs an entry's make, and the list order is
// the page order.
QList<GalleryPageEntry> galleryPages()
{
    return {
        {QStringLiteral("localizable"), localizablePage},
        {QStringLiteral("state-buttons"), stateButtonsPage},
        {QStringLiteral("stretched-views"), stretchedViewsPage},
        {QStringLiteral("skinned-buttons"), skinnedButtonsPage},
        {QStringLiteral("value-controls"), valueControlsPage},
        {QStringLiteral("player-views"), playerViewsPage},
        {QStringLiteral("link-and-text-controls"), linkAndTextControlsPage},
        {QStringLiteral("themed-panels"), themedPanelsPage},
        {QStringLiteral("cursors"), cursorsPage},
        {QStringLiteral("pop-ups"), popUpsPage},
        {QStringLiteral("library-views"), libraryViewsPage},
    };
}
