// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QWidget>

// One head of the heads column: the icon of its row's track type, centred in its box.
class MarkTrackView : public QWidget {
    Q_OBJECT
public:
    explicit MarkTrackView(QWidget* parent = nullptr);

    QPixmap image() const { return _image; }
    void setImage(const QPixmap& image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap _image;
};
