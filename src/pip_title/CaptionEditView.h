// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

class CaptionEditViewDelegate;

// The overlay of one title line on the main player's picture while the title editor is open:
// the line's rendered image at its own size and, when the line may move, a thin frame (red
// while its line is selected, blue otherwise). The pointer over it is the "timeline-dragmove"
// cursor. A press selects its line; a drag moves it, each step reported to the delegate, with
// at most half of the overlay leaving the picture on any side: an axis whose next position
// would pass that limit stays where it is for that step, while the other axis follows.
class CaptionEditView : public QWidget {
    Q_OBJECT
public:
    explicit CaptionEditView(QWidget* parent = nullptr);

    void setDelegate(CaptionEditViewDelegate* delegate) { _delegate = delegate; }
    // A null image is ignored.
    void setCaptionImage(const QImage& image);
    QImage captionImage() const { return _captionImage; }
    void setIsSeleted(bool selected);
    bool isSeleted() const { return _isSeleted; }
    // Whether the overlay may be dragged and draws its frame (it may, when made).
    void setEnbleMoveText(bool enable);
    bool enbleMoveText() const { return _enbleMoveText; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The next origin of the overlay now at `frame`: on each axis the `candidate`'s when it
    // keeps the overlay's centre strictly inside `room`, else the current one.
    static QPoint followedOrigin(QPoint candidate, const QRect& frame, QSize room);

    CaptionEditViewDelegate* _delegate = nullptr;
    QImage _captionImage;
    QPointF _mousePoint;
    QRect _oldMouseRect;
    bool _pressed = false;
    bool _enbleMoveText = true;
    bool _isSeleted = false;
};
