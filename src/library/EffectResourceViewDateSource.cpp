// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/EffectResourceViewDateSource.h"

#include "library/CategoryFilters.h"
#include "library/ResourceViewController.h"

namespace {

// Sets up the effect category purely as data: the texts, filters, pack keys and favourite
// accessors go to CategoryResourceViewDateSource in one LibraryCategory. The category points at
// kPack, so this constant must stay at file scope to outlive every data source.
const LibraryCategory::Pack kPack{"IsEffectDownloaded", "VideoEffectResourceDownloadURL", "EffectPlug", "Merge", true};

}  // namespace

// Favourites are given as pointers to members of ResourceViewController, so they can be reached
// through an owner.
EffectResourceViewDateSource::EffectResourceViewDateSource(ResourceViewController* owner, QObject* parent)
    : CategoryResourceViewDateSource(
        LibraryCategory{
            .type = ResourceType::Effect,
            .pageTitle = "Effect",
            .filters = CategoryFilters::kSourceFilters,
            .favorites = &ResourceViewController::effectFavoriteArray,
            .saveFavorites = &ResourceViewController::saveEffectFavoriteArr,
            .favoriteUsageKey = "effect_favorite",
            .isTransition = false,
            .clearsPreviewOnReload = true,
            .pack = &kPack,
        },
        owner, parent)
{
}
