// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QPointF>
#include <QWidget>

#include <array>
#include <chrono>

// Shows a position as HH:MM:SS:FF drawn from digit strips: each strip is one picture of 11
// equal cells side by side (the digits 0 to 9, then the field separator), drawn at their own
// size. Leading fields that are zero come from the plain strip (`image`), everything from the
// first non-zero field on from the highlighted one (`focusImage`), over an optional
// background stretched across the view. Negative times show 0; fields hold two digits, so
// hours above 99 show 99.
class TQTimeView : public QWidget {
    Q_OBJECT
public:
    explicit TQTimeView(QWidget* parent = nullptr);

    // Shows `milliseconds` with the first digit's bottom left at `point` (from the view's
    // bottom left) and frames of `frameRate` per second (below 1: 25), and redraws.
    void drawTime(qint64 milliseconds, const QPointF& point, bool isDrawFrame, double frameRate);
    qint64 time() const { return _curTime; }
    // Kept with the time; the frames field is drawn either way.
    bool isDrawFrame() const { return _isDrawFrame; }

    // Draws the two-digit field `value` with its bottom left at `point` (from the view's bottom
    // left), from the highlighted strip when `isFocus` (and there is one), followed by the
    // separator when `isDrawGap`. Returns where the next field starts (`point` when there is no
    // plain strip, which draws nothing).
    QPointF drawTimeImage(QPainter& painter, int value, const QPointF& point, bool isFocus, bool isDrawGap);

    void setImage(const QPixmap& image);
    QPixmap image() const { return _image; }
    void setFocusImage(const QPixmap& image);
    QPixmap focusImage() const { return _focusImage; }
    void setBackgroundImage(const QPixmap& image);
    QPixmap backgroundImage() const { return _backgroundImage; }

    // The length of one frame in milliseconds at `frameRate` frames per second: 1000 divided
    // by the whole frame rate (25 below 1), at least 1.
    static qint64 frameLength(double frameRate);
    // The four fields (hours, minutes, seconds, frames) shown for `time`.
    static std::array<int, 4> fields(std::chrono::milliseconds time, double frameRate);
    // The width of one cell of `strip`: its whole width in points divided by 11.
    static int cellWidth(const QPixmap& strip);
    // "HH:MM:SS:FF" of the fields shown for `milliseconds`, as assistive tools read it out.
    static QString timeText(qint64 milliseconds, double frameRate);
    // The time shown now, as text.
    QString timeText() const { return timeText(_curTime, _frameRate); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 _curTime = 0;
    QPointF _point;
    bool _isDrawFrame = false;
    double _frameRate = 0;
    QPixmap _image, _focusImage, _backgroundImage;
};
