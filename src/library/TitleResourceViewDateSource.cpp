// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/TitleResourceViewDateSource.h"

#include "library/CategoryFilters.h"
#include "library/ResourceViewController.h"

// Sets up the title category by passing the base class a filled-in LibraryCategory and doing
// nothing more. Favourites are given as pointers to ResourceViewController members, not as a list,
// and no pack is named.
TitleResourceViewDateSource::TitleResourceViewDateSource(ResourceViewController* owner, QObject* parent)
    : CategoryResourceViewDateSource(
        LibraryCategory{
            .type = ResourceType::Title,
            .pageTitle = "Title",
            .filters = CategoryFilters::kFavoriteFilters,
            .favorites = &ResourceViewController::textFavoriteArray,
            .saveFavorites = &ResourceViewController::saveTextFavoriteArr,
            .favoriteUsageKey = "title_favorite",
            .isTransition = false,
            .clearsPreviewOnReload = false,
        },
        owner, parent)
{
}
