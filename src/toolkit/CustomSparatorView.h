// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QWidget>

// A tool-bar separator: the whole "mainwnd-toolbar" slice of "mainform", taken when the view
// is made, stretched over the part to redraw, placed at the view's bottom left.
class CustomSparatorView : public QWidget {
    Q_OBJECT
public:
    explicit CustomSparatorView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap _sparatorImg;
};
