// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/CategoryResourceViewDateSource.h"

// The transition category of the resource library; its context menu adds "Apply to All" and
// "Random", which place transitions between every two clips of the main track.
class TransitionResourceViewDateSource : public CategoryResourceViewDateSource {
    Q_OBJECT
public:
    explicit TransitionResourceViewDateSource(ResourceViewController* owner, QObject* parent = nullptr);

    ResourceBackgroundView* transitionResourceView() const { return pageView(); }
};
