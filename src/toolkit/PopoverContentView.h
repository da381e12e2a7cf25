// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>

// The popover's background: the frame slice "popover-wnd-bkground" (image set "mainform") in
// nine parts whose corners are as large as an arrow slice, and the arrow of the side
// `popType` drawn at its own size where `popoverPt` says. Sides: 0 arrow on the right
// ("popover-wnd-right"), 1 on the top ("popover-wnd-top"), 2 on the left
// ("popover-wnd-left"), 3 on the bottom ("popover-wnd-bottom"); any other side, or a missing
// slice, draws nothing. Main thread only.
class PopoverContentView : public QWidget {
    Q_OBJECT
public:
    explicit PopoverContentView(QWidget* parent = nullptr);

    // The point the arrow's tip marks, in the view's own top-down coordinates.
    void setPopoverPt(const QPointF& point) { _popoverPt = point; }
    QPointF popoverPt() const { return _popoverPt; }
    void setPopType(int side) { _popType = side; }
    int popType() const { return _popType; }

    // The arrow slice's name for `side`; empty outside 0 to 3.
    static QString arrowSliceName(int side);
    // The margin the popover keeps around its content on each side: the size of the slice
    // "popover-wnd-right" (its width left and right, its height above and below).
    static QSizeF margin();
    // Where the arrow of `side`, `arrowSize` large, goes in a view of `size` with the arrow
    // point `point`: against its side, kept half an arrow from the corners.
    static QPointF arrowOrigin(int side, const QPointF& point, const QSizeF& arrowSize, const QSizeF& size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointF _popoverPt;
    int _popType = 0;
};
