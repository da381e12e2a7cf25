// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QWidget>

#include <atomic>

class CustomSliderBarDelegate;

// A position slider drawn from pictures over a length in milliseconds: the track, the part
// filled up to the knob, and the knob (the pictures it is given, else the slices
// "player_progressbar_background", "_normal" and "_point" of "mainform"). The track lies 14
// points in from each side, 6 points high, centred vertically.
//
// The slider never moves its own knob: it reports clicks and drags to its delegate (through
// its own changePosValue() and dragStateChanged(), which a subclass may intercept), and its
// owner sets `pos`. `pos` is kept at most `length`; every real change of it is reported with
// customSliderBarChangePosValueWhenPlay. `length` and `pos` are read and written whole
// (atomic); everything else is main-thread only.
class CustomSliderBar : public QWidget {
    Q_OBJECT

public:
    // The track's inset from the left and right edges, and its height.
    static constexpr int kTrackInset = 14;
    static constexpr int kTrackHeight = 6;

    explicit CustomSliderBar(QWidget* parent = nullptr);

    qint64 length() const { return _length; }
    void setLength(qint64 length);
    qint64 pos() const { return _pos; }
    void setPos(qint64 pos);

    // Reports `pos` (within the length) as a click there does: the path of assistive tools.
    void clickAtTime(qint64 pos);

    // Not owned; may be null.
    CustomSliderBarDelegate* delegate() const { return _delegate; }
    virtual void setDelegate(CustomSliderBarDelegate* delegate);

    // Null pictures stand for the default slices.
    QPixmap progressImage() const { return _progressImage; }
    void setProgressImage(const QPixmap& image);
    QPixmap progressBackImage() const { return _progressBackImage; }
    void setProgressBackImage(const QPixmap& image);
    QPixmap progressPointImage() const { return _progressPointImage; }
    void setProgressPointImage(const QPixmap& image);

    // The time under x (truncated toward zero; left of the track it is negative) and the x of
    // a time. Without a length or a track: time 0 and the track's start.
    qint64 timeFromPointX(double x) const;
    float pointXFromTime(qint64 time) const;
    QRectF getSliderBarRect() const;

    // Draws `image` over `rect` in three parts: caps of 4 points (a third of a narrower
    // picture) drawn 4 points wide (half of a narrower rectangle), the middle stretched.
    static void drawThreePartImage(QPainter& painter, const QPixmap& image, const QRectF& rect);
    // The filled picture over the track from the x of `from` to the x of `to`, for subclasses
    // that mark spans; the slider's own drawing does not use them.
    void drawHighlightFrom(QPainter& painter, qint64 from, qint64 to) const;
    void drawHighlightSelectedFrom(QPainter& painter, qint64 from, qint64 to) const;

protected:
    // The slider's own reports, passed on to the delegate.
    virtual void changePosValue(qint64 pos);
    virtual void dragStateChanged(bool began, qint64 pos);

    virtual void drawPlayerProgressBackground(QPainter& painter);
    virtual void drawPlayerProgressBar(QPainter& painter);
    virtual void drawPlayerProgressPoint(QPainter& painter);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The time under the pointer, at most the length.
    qint64 trackedTime(const QMouseEvent* event) const;
    QPixmap imageOrSlice(const QPixmap& image, const QString& slice) const;

    std::atomic<qint64> _length{0};
    std::atomic<qint64> _pos{0};
    CustomSliderBarDelegate* _delegate = nullptr;
    QPixmap _progressImage;
    QPixmap _progressBackImage;
    QPixmap _progressPointImage;
    // The mouse gesture: a press is tracked until its release; `_dragged` once it moved.
    bool _tracking = false;
    bool _dragged = false;
    qint64 _trackedTime = 0;
};
