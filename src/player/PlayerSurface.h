// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

#include <memory>

namespace playback {

class FrameSink;

// The widget a player view paints its pictures in: the newest picture stretched over the
// whole widget on black. It takes no mouse event: they pass on to its parent, while widgets
// laid on it (overlays of the editors) take their own. While the black frame is set, or after fillBlack() until the
// next picture, it shows black only. In crop mode it shows only the crop rectangle of the picture.
class PlayerSurface : public QWidget {
    Q_OBJECT
    // Read by window_bench's probe, which times pictures by what the window paints.
    Q_PROPERTY(int picturesShown READ picturesShown)
    Q_PROPERTY(QImage picture READ picture)

public:
    explicit PlayerSurface(QWidget* parent = nullptr);
    ~PlayerSurface() override;

    // Where the player's threads hand pictures in.
    const std::shared_ptr<FrameSink>& sink() const { return _sink; }

    void setFrame(const QRect& frame);
    // Drops the shown picture: black until the next one.
    void fillBlack();
    void setBlackFrame(bool black);
    void setCropMode(bool crop);
    // The crop rectangle in picture pixels (right and bottom just outside); an empty one
    // shows the whole picture.
    void setVideoCropRectValue(int left, int top, int right, int bottom);

    void showPicture(const QImage& picture);

    // The picture it shows when not black; null after fillBlack().
    QImage picture() const { return _picture; }
    bool isBlackFrame() const { return _black; }
    bool isCropMode() const { return _cropMode; }
    // How many pictures reached the widget since it was made.
    int picturesShown() const { return _picturesShown; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void logFirstPicture();

    const std::shared_ptr<FrameSink> _sink;
    QImage _picture;
    bool _black = false;
    bool _cropMode = false;
    QRect _cropRect;
    int _picturesShown = 0;
    bool _pictureLogged = false;
};

}  // namespace playback
