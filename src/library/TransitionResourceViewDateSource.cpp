#include "library/TransitionResourceViewDateSource.h"

#include "library/CategoryFilters.h"
#include "library/ResourceViewController.h"

TransitionResourceViewDateSource::TransitionResourceViewDateSource(ResourceViewController* owner, QObject* parent)
    : CategoryResourceViewDateSource(LibraryCategory{
                                       .type = ResourceTypeTransition,
                                       .pageTitle = "Transition",
                                       .filters = CategoryFilters::kSourceFilters,
                                       .favorites = &ResourceViewController::transitionFavoriteArray,
                                       .saveFavorites = &ResourceViewController::saveTransitionFavoriteArr,
                                       .favoriteUsageKey = "transition_favorite",
                                       .applyAction = "clickApplyToTimeline",
                                       .favoriteAction = "clickAddToFavorite",
                                       .isTransition = true,
                                       .clearsPreviewOnReload = true,
                                   },
                                   owner, parent)
{
}
