// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>

// One cell of a ResourceListView: the resource's thumbnail over its name, a frame, and the
// focus frame while it is the list's focused cell; its tooltip is "Click to Apply".
class ItemView : public QWidget {
    Q_OBJECT
public:
    explicit ItemView(const QRect& frame, QWidget* parent = nullptr);

    QImage image() const { return _image; }
    void setImage(const QImage& image);
    QString title() const { return _title; }
    void setTitle(const QString& title);
    bool isFocus() const { return _isFocus; }
    void setIsFocus(bool focus);

    // The name's strip along the bottom and the picture's place above it (widget coordinates).
    QRectF titleRect() const;
    QRectF imageRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage _image;
    QString _title;
    bool _isFocus = false;
};
