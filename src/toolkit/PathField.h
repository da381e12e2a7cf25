// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A file or folder path shown in a one-line field: read-only, cut in the middle with an
// ellipsis when it does not fit (so the file's or folder's own name stays in view), the whole
// path in its tool tip. Drawn in the palette's field colours (Base, Mid for the border, Text).
class PathField : public QWidget {
    Q_OBJECT
public:
    explicit PathField(QWidget* parent = nullptr);

    void setPath(const QString& path);
    QString path() const { return _path; }
    // The text drawn at the present width.
    QString shownText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textRect() const;

    QString _path;
};
