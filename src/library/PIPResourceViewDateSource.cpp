#include "library/PIPResourceViewDateSource.h"

#include "library/CategoryFilters.h"
#include "library/ResourceViewController.h"

PIPResourceViewDateSource::PIPResourceViewDateSource(ResourceViewController* owner, QObject* parent)
    : CategoryResourceViewDateSource(LibraryCategory{
                                       .type = ResourceTypePIPObject,
                                       .pageTitle = "PiP",
                                       .filters = CategoryFilters::kPIPFilters,
                                       .favorites = &ResourceViewController::pipFavoriteArray,
                                       .saveFavorites = &ResourceViewController::savePipFavoriteArr,
                                       .favoriteUsageKey = nullptr,
                                       .applyAction = "clickApplyToTimeline",
                                       .favoriteAction = "clickAddToFavorite",
                                       .isTransition = false,
                                       .clearsPreviewOnReload = true,
                                   },
                                   owner, parent)
{
}
