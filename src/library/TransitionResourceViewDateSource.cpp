// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/TransitionResourceViewDateSource.h"

#include "library/CategoryFilters.h"
#include "library/ResourceViewController.h"

namespace {

// Sets up the transition category by passing the base class a LibraryCategory, which here also
// names a resource pack.
const LibraryCategory::Pack kPack{"IsTransitionDownloaded", "TransitionResourceDownloadURL", "Transitions", "Merge",
                                  false};

}  // namespace

// The record holds only the address of kPack, so the pack needs static lifetime: a local would
// leave the pointer dangling once the constructor returns.
TransitionResourceViewDateSource::TransitionResourceViewDateSource(ResourceViewController* owner, QObject* parent)
    : CategoryResourceViewDateSource(
        LibraryCategory{
            .type = ResourceType::Transition,
            .pageTitle = "Transition",
            .filters = CategoryFilters::kSourceFilters,
            .favorites = &ResourceViewController::transitionFavoriteArray,
            .saveFavorites = &ResourceViewController::saveTransitionFavoriteArr,
            .favoriteUsageKey = "transition_favorite",
            .isTransition = true,
            .clearsPreviewOnReload = true,
            .pack = &kPack,
        },
        owner, parent)
{
}
