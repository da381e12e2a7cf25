// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/CategoryResourceViewDateSource.h"

// The intro and credit category of the resource library: the clips that suit the project's
// shape (the model chooses them).
class IntroResourceViewDateSource : public CategoryResourceViewDateSource {
    Q_OBJECT
public:
    explicit IntroResourceViewDateSource(ResourceViewController* owner, QObject* parent = nullptr);

    ResourceBackgroundView* introCreditResourceView() const { return pageView(); }
};
