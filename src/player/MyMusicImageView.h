// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// Stands in for the player's surface when the preview has sound but no picture: black with
// the cover picture "AudioCover" of the bundle's images, 130 points square in the middle
// (in a view narrower than that, or without height, the largest centred square).
class MyMusicImageView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCoverSide = 130;

    explicit MyMusicImageView(QWidget* parent = nullptr);

    QRectF getImageRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
