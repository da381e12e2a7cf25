// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/PIPResourceViewDateSource.h"

#include "library/CategoryFilters.h"
#include "library/ResourceViewController.h"

namespace {

// Supplies the shared category base class with the data that makes it the picture-in-picture
// category. The pack is handed over by address, so it sits at namespace scope, where it lives as
// long as the program.
const LibraryCategory::Pack kPack{"IsPIPResourceDownloaded", "PIPResourceDownloadURL", "OtherAVFiles", "stills", false};

}  // namespace

// The favourites are passed as pointers to controller members, so the array and its save function
// must stay a matching pair.
PIPResourceViewDateSource::PIPResourceViewDateSource(ResourceViewController* owner, QObject* parent)
    : CategoryResourceViewDateSource(
        LibraryCategory{
            .type = ResourceType::PIPObject,
            .pageTitle = "PiP",
            .filters = CategoryFilters::kPIPFilters,
            .favorites = &ResourceViewController::pipFavoriteArray,
            .saveFavorites = &ResourceViewController::savePipFavoriteArr,
            .favoriteUsageKey = nullptr,
            .isTransition = false,
            .clearsPreviewOnReload = true,
            .pack = &kPack,
        },
        owner, parent)
{
}
