// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComPtr.h"
#include "engine/interfaces/INLEResource.h"

#include <QStringList>

#include <vector>

namespace engine::LibraryFolder {

// The name of an item's descriptor; every folder that holds one is an item.
inline constexpr char kDescriptorName[] = "resource.json";

// The resources of engine kind `kind` described anywhere below each of `folders`, ordered by
// their descriptors' order, then by their folders' paths below the folder they were found in
// (as if all were in one folder), then by the order of `folders`. Items that cannot be read,
// are of another kind or repeat an identifier (an earlier folder's item keeps it) are left out
// with a log line; missing folders are passed over. False (and no resources, with a log line)
// when none of `folders` is a folder.
bool load(const QStringList& folders, int32_t kind, std::vector<ComPtr<INLEResource>>* resources);

}  // namespace engine::LibraryFolder
