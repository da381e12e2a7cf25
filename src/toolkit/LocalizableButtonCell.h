// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/LocalizableButton.h"

// A localisable button whose title sits 7 points below its top, as tall as the title's own
// line, across the whole width (for buttons whose picture leaves room for the title there).
class LocalizableButtonCell : public LocalizableButton {
    Q_OBJECT
public:
    using LocalizableButton::LocalizableButton;

protected:
    QRectF drawTitle(QPainter& painter, const QRectF& frame) override;
};
