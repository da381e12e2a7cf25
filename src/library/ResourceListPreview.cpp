// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/ResourceListPreview.h"

namespace {

// Null until setShared() is called, so callers must check shared(). A replaced player is not
// deleted here.
ResourceListPreview* s_shared = nullptr;

}  // namespace

ResourceListPreview* ResourceListPreview::shared()
{
    return s_shared;
}

void ResourceListPreview::setShared(ResourceListPreview* preview)
{
    s_shared = preview;
}
