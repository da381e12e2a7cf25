// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/SkinnedPopUpButton.h"

// The resource library's sort button: a pop-up button that draws only its sort icon, the
// slice "resource_media_sort_normal" of "mainform" stretched over its bounds, or
// "resource_media_sort_selected" while its menu is open. No title and no arrow are drawn.
class ResPopUpButtonCell : public SkinnedPopUpButton {
    Q_OBJECT
public:
    using SkinnedPopUpButton::SkinnedPopUpButton;

    // The sort icon's size.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString sliceName() const;
};
