// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/CategoryResourceViewDateSource.h"

// The effect category of the resource library (video effects, "Common" and "Fashion").
class EffectResourceViewDateSource : public CategoryResourceViewDateSource {
    Q_OBJECT
public:
    explicit EffectResourceViewDateSource(ResourceViewController* owner, QObject* parent = nullptr);

    ResourceBackgroundView* effectResourceView() const { return pageView(); }
};
