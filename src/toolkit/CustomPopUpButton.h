// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/SkinnedPopUpButton.h"

#include <QColor>

// A pop-up button on a three-part skinned background: "resource_media_filter_normal" of
// "mainform" (the library's filters) or, as a recording window's, "resource_Capture_normal"
// of "EditImage"; the "_selected" slice lies over it while the menu is open. Its title (the
// selected item) is drawn left-aligned 10 points from the left in "Lucida Grande" (the
// user-interface font where that is not installed), cut with an ellipsis at its end where it
// does not fit the bounds less 20 points (room for the skin's arrow).
class CustomPopUpButton : public SkinnedPopUpButton {
    Q_OBJECT
public:
    explicit CustomPopUpButton(QWidget* parent = nullptr);

    void setTextColor(const QColor& colour);
    QColor textColor() const { return _txtColor; }
    // Title size in points; callers redraw.
    void setFontSize(int size) { _fontSize = size; }
    int fontSize() const { return _fontSize; }
    // The recording windows' background instead of the library's; callers redraw.
    void setIsCaptureBackground(bool capture) { _isCaptureBackground = capture; }
    bool isCaptureBackground() const { return _isCaptureBackground; }

    // The bounds less 20 points on the right.
    QRectF titleRect() const;
    // The title's font at the title size.
    QFont titleFont() const;
    // The title as drawn: the selected item's, or the placeholder text while none is selected,
    // cut to the title rectangle's width with an ellipsis at its end.
    QString elidedTitle() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _isCaptureBackground = false;
    int _fontSize = 13;
    QColor _txtColor = Qt::white;
};
