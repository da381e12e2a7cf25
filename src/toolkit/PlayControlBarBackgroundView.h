// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QWidget>

// A player control bar's backdrop: its picture stretched over the bounds, or a plain fill of
// grey 64/255 while it has none.
class PlayControlBarBackgroundView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    void setBackImage(const QPixmap& image);
    QPixmap backImage() const { return _backImage; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap _backImage;
};
