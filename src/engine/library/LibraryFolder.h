#pragma once

#include "engine/com/ComPtr.h"
#include "engine/interfaces/INLEResource.h"

#include <QString>

#include <vector>

namespace engine::LibraryFolder {

// The name of an item's descriptor; every folder that holds one is an item.
inline constexpr char kDescriptorName[] = "resource.json";

// The resources of engine kind `kind` described anywhere below `folder`, ordered by their
// descriptors' order and then by folder. Items that cannot be read, are of another kind or
// repeat an identifier are left out with a log line. False (and no resources) when `folder`
// is not a folder.
bool load(const QString& folder, int32_t kind, std::vector<ComPtr<INLEResource>>* resources);

}  // namespace engine::LibraryFolder
