// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/ImageButton.h"

// A disclosure button: an open or closed triangle ("pip_table_expand" while expanded, else
// "pip_table_shrink", image set "EditImage") at its own size at (3, 2), and the title
// left-aligned 18 points further right, in the grey of the setting "EditViewTextColor"
// (white without it). Its owner opens and closes what it discloses and sets bExpanded.
// Takes keyboard focus. Main thread only.
class PIPTriangleButtonCell : public ImageButton {
    Q_OBJECT
public:
    explicit PIPTriangleButtonCell(QWidget* parent = nullptr);

    bool bExpanded() const { return _bExpanded; }
    void setBExpanded(bool expanded);

protected:
    void drawWithFrame(QPainter& painter, const QRectF& frame) override;
    void drawImage(QPainter&, const QPixmap&, const QRectF&) override {}
    QRectF drawTitle(QPainter& painter, const QRectF& frame) override;

    // What tells the sister cells apart: a background, where the triangle goes and how far
    // the title is indented.
    virtual void drawBackground(QPainter&, const QRectF&) {}
    virtual QPointF indicatorOrigin() const { return {3, 2}; }
    virtual qreal titleIndent() const { return 18; }

private:
    bool _bExpanded = false;
};
