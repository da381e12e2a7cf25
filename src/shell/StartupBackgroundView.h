// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QWidget>

// The start-up window's picture, stretched over the whole view (each axis on its own).
// Dragging it with the left button moves the window: through the window system when it can,
// else by moving the window along with the pointer.
class StartupBackgroundView : public QWidget {
    Q_OBJECT
public:
    explicit StartupBackgroundView(QWidget* parent = nullptr);

    void setImage(const QPixmap& image);
    QPixmap image() const { return _image; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap _image;
    // The pointer's place in the window while it drags the window by hand.
    QPoint _grab;
    bool _dragging = false;
};
