#include "library/EffectResourceViewDateSource.h"

#include "library/CategoryFilters.h"
#include "library/ResourceViewController.h"

EffectResourceViewDateSource::EffectResourceViewDateSource(ResourceViewController* owner, QObject* parent)
    : CategoryResourceViewDateSource(LibraryCategory{
                                       .type = ResourceTypeEffect,
                                       .pageTitle = "Effect",
                                       .filters = CategoryFilters::kSourceFilters,
                                       .favorites = &ResourceViewController::effectFavoriteArray,
                                       .saveFavorites = &ResourceViewController::saveEffectFavoriteArr,
                                       .favoriteUsageKey = "effect_favorite",
                                       .applyAction = "clickApplyToTimeline",
                                       .favoriteAction = "clickAddToFavorite",
                                       .isTransition = false,
                                       .clearsPreviewOnReload = true,
                                   },
                                   owner, parent)
{
}
