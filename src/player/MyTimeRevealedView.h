// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A time length as hours, minutes, seconds and frames (40 ms each) over the slice
// "player_timeReveal_background": the leading zero groups in white, the rest (the
// significant part) in the accent colour; zero all in white. A negative time shows as 0.
class MyTimeRevealedView : public QWidget {
    Q_OBJECT

public:
    explicit MyTimeRevealedView(QWidget* parent = nullptr);

    qint64 timeLength() const { return _timeLength; }
    void setTimeLength(qint64 milliseconds);
    // "hh:mm:ss:mmm" of `milliseconds` (a negative time counts as 0).
    static QString timeToString(qint64 milliseconds);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 _timeLength = 0;
};
