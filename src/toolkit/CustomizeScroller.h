// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QScrollBar>
#include <QStyle>

class QStyleOptionSlider;

// A scroll bar drawn from pictures, for a scroll area's setVerticalScrollBar or
// setHorizontalScrollBar: a background over the whole bar, the slot in three parts along the
// bar, the two arrows (their pressed pictures while pressed) and the knob in three parts. A
// knob shorter or narrower than 15 points is not drawn; a horizontal bar whose content fits
// (no knob) shows only the slot picture's middle stretched over the slot. The pictures not
// given by the setters are the shared slices of "mainform" for the bar's orientation ("v_*"
// or "h_*"; the scroll area sets the orientation of the bar it is given). Without a knob or
// slot picture it logs "image nil" (once per orientation) and draws the standard scroll bar.
class CustomizeScroller : public QScrollBar {
    Q_OBJECT
public:
    explicit CustomizeScroller(QWidget* parent = nullptr);

    // Each picture given here replaces the shared slice (a null picture: none).
    void setIncreaseImage(const QPixmap& image);
    QPixmap increaseImage() const { return image(Increase); }
    void setIncreaseHightlightImage(const QPixmap& image);
    QPixmap increaseHightlightImage() const { return image(IncreaseHightlight); }
    void setDecreaseImage(const QPixmap& image);
    QPixmap decreaseImage() const { return image(Decrease); }
    void setDecreaseHightlightImage(const QPixmap& image);
    QPixmap decreaseHightlightImage() const { return image(DecreaseHightlight); }
    void setKnobImage(const QPixmap& image);
    QPixmap knobImage() const { return image(Knob); }
    void setBkImage(const QPixmap& image);
    QPixmap bkImage() const { return image(Background); }

    // Horizontal when it is its scroll area's horizontal scroll bar, else its own orientation.
    bool isHorizontal() const;
    // Whether the knob and slot pictures are there to draw the skinned bar.
    bool isSkinned() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The arrow under a press shows its pressed picture while the pointer stays on it.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum Role { Increase, IncreaseHightlight, Decrease, DecreaseHightlight, Knob, Background, RoleCount };

    void setRoleImage(Role role, const QPixmap& image);
    // The picture given for `role`, else the shared slice of the bar's orientation.
    QPixmap image(Role role) const;
    QStyleOptionSlider styleOption() const;
    QRect partRect(const QStyleOptionSlider& option, int subControl) const;
    void drawKnobSlotInRect(QPainter& painter, const QRectF& slot, bool hasKnob) const;
    void drawArrow(QPainter& painter, const QStyleOptionSlider& option, bool increase) const;
    void drawKnob(QPainter& painter, const QRectF& knob) const;

    QPixmap _images[RoleCount];
    bool _given[RoleCount] = {};
    QStyle::SubControl _pressedPart = QStyle::SC_None;
    QPoint _pointer;
};
