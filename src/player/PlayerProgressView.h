// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/CustomSliderBar.h"

// The preview's slider: a CustomSliderBar whose length follows its delegate's length in
// seconds (as milliseconds, truncated; 0 becomes 1). It starts with length 1.
class PlayerProgressView : public CustomSliderBar {
    Q_OBJECT

public:
    explicit PlayerProgressView(QWidget* parent = nullptr);

    void setDelegate(CustomSliderBarDelegate* delegate) override;
    // Takes the delegate's length again; the delegate calls it when its length changed.
    void delegateLengthChanged();
};
