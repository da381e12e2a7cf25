// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QWidget>

// The background of the full-screen control bar: its picture (else the slice
// "player_controlbar_background") stretched over the whole view.
class FullScreenControlView : public QWidget {
    Q_OBJECT

public:
    explicit FullScreenControlView(QWidget* parent = nullptr);

    QPixmap backImage() const { return _backImage; }
    void setBackImage(const QPixmap& image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap _backImage;
};
