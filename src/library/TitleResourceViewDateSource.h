// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/CategoryResourceViewDateSource.h"

// The title category of the resource library: a reload leaves the shared tile preview alone.
class TitleResourceViewDateSource : public CategoryResourceViewDateSource {
    Q_OBJECT
public:
    explicit TitleResourceViewDateSource(ResourceViewController* owner, QObject* parent = nullptr);

    ResourceBackgroundView* titleResourceView() const { return pageView(); }
};
