// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/IntroResourceViewDateSource.h"

#include "library/CategoryFilters.h"
#include "library/ResourceViewController.h"

// Describes the intro and credit page to the shared category class, which does the work. The
// favourites and their saving are given as pointers to members of ResourceViewController, so they
// need an object of that class to act on.
IntroResourceViewDateSource::IntroResourceViewDateSource(ResourceViewController* owner, QObject* parent)
    : CategoryResourceViewDateSource(
        LibraryCategory{
            .type = ResourceType::IntroCredit,
            .pageTitle = "Intro/Credit",
            .filters = CategoryFilters::kFavoriteFilters,
            .favorites = &ResourceViewController::introFavoriteArray,
            .saveFavorites = &ResourceViewController::saveIntroFavoriteArr,
            .favoriteUsageKey = "intro_favorite",
            .isTransition = false,
            .clearsPreviewOnReload = true,
        },
        owner, parent)
{
}
