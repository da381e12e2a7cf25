// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/PIPTriangleButtonCell.h"

// The look of an accordion's title bar: the bar "pip_table_button" (image set "EditImage")
// stretched over the whole button, the open or closed triangle at (13, 10) and the title
// indented by 32 points. Main thread only.
class KZTabViewButtonCell : public PIPTriangleButtonCell {
    Q_OBJECT
public:
    explicit KZTabViewButtonCell(QWidget* parent = nullptr);

protected:
    void drawBackground(QPainter& painter, const QRectF& frame) override;
    QPointF indicatorOrigin() const override { return {13, 10}; }
    qreal titleIndent() const override { return 32; }
};
