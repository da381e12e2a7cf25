// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// The playhead line across the track area: 3 pixels wide, so that a line on pixel x has the
// frame x - 1, and as tall as the track area. Draws the slice "timeline_position".
class SeekTimePositionView : public QWidget {
    Q_OBJECT
public:
    explicit SeekTimePositionView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
