// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/CategoryResourceViewDateSource.h"

// The picture-in-picture category of the resource library: decorations, faces, festival
// pictures and frames; adding a favourite counts no usage.
class PIPResourceViewDateSource : public CategoryResourceViewDateSource {
    Q_OBJECT
public:
    explicit PIPResourceViewDateSource(ResourceViewController* owner, QObject* parent = nullptr);

    ResourceBackgroundView* pipCreditResourceView() const { return pageView(); }
};
