// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class KZTabView;

// What a KZTabView tells its owner; every operation has an empty default.
class KZTabViewDelegate {
public:
    virtual ~KZTabViewDelegate() = default;

    // After every change of the open page.
    virtual void tabViewDidChangeOldIndex(KZTabView*, int /*oldIndex*/, int /*newIndex*/) {}
    // A page was resized; `height` is its new height.
    virtual void tabViewDidChangeViewFrameHeightBigger(KZTabView*, qreal /*height*/) {}
};
