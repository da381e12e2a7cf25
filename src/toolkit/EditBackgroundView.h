// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// An editor panel: filled with the grey level of the setting "EditBackgroundColor" (grey
// 64/255 without it), its top corners square and its bottom corners rounded (radius 5).
class EditBackgroundView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};
