// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/CategoryResourceViewDateSource.h"

// The filter pop-ups of the library categories.
namespace CategoryFilters {

// Effects and transitions: all, by source category, favourites.
inline const std::vector<LibraryCategory::Filter> kSourceFilters = {{"menufilterByAll", "All", nullptr},
                                                                    {"menufilterByCommon", "Common", "Common"},
                                                                    {"menufilterByFashion", "Fashion", "Fashion"},
                                                                    {"menufilterByFavorite", "Favorite", "Favorite"}};
// Titles and intros: all or favourites.
inline const std::vector<LibraryCategory::Filter> kFavoriteFilters = {{"menufilterByAll", "All", nullptr},
                                                                      {"menufilterByFavorite", "Favorite", "Favorite"}};
// Picture-in-picture objects: all, by the folder of their picture, favourites.
inline const std::vector<LibraryCategory::Filter> kPIPFilters = {
    {"menuSortByAll", "All", nullptr},        {"menuSortByDecoration", "Decoration", "Decoration"},
    {"menuSortBySmilies", "Smilies", "Face"}, {"menuSortByFestival", "Festival", "Festival"},
    {"menuSortByFrame", "Frame", "Frame"},    {"menuSortByFavorite", "Favorite", "Favorite"}};

}  // namespace CategoryFilters
