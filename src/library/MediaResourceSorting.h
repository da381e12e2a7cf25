// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/resources/CommonResource.h"

// The media category's filters and sorts of its resources.
namespace MediaResourceSorting {

// Filter codes: 1 every kind, 2 video, 3 audio, 4 pictures.
enum Filter { FilterAll = 1, FilterVideo = 2, FilterAudio = 3, FilterImage = 4 };
// Sort codes: 1 name, 2 kind (videos, pictures, sound), 3 duration (longest first, a picture
// counting 0.1 s), 4 date created (newest first: the file's birth time, else its last
// change), 5 none (the order is kept).
enum Sort { SortByName = 1, SortByKind = 2, SortByDuration = 3, SortByDateCreated = 4, SortByNone = 5 };

// The resources of the kind the filter keeps, in their order.
CommonResourceList filtered(const CommonResourceList& resources, int filter);
// The resources in the order of the sort (stable: equal ones keep their order).
CommonResourceList sorted(const CommonResourceList& resources, int sort);

}  // namespace MediaResourceSorting
