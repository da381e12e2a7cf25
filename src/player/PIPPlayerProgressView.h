// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/PlayerProgressView.h"

// The editors' slider: a PlayerProgressView over a background picture stretched across the
// whole view (its own, else the slice "player_controlbar_background").
class PIPPlayerProgressView : public PlayerProgressView {
    Q_OBJECT

public:
    explicit PIPPlayerProgressView(QWidget* parent = nullptr);

    QPixmap backImage() const { return _bkImage; }
    void setBackImage(const QPixmap& image);

protected:
    void drawPlayerProgressBackground(QPainter& painter) override;

private:
    QPixmap _bkImage;
};
