// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

// The 2-pixel separator below each row: "timeline_lineseprate" in the track area,
// "timeline_head_lineseprate" in the heads column, drawn in three parts across.
class LineSeprateView : public QWidget {
    Q_OBJECT
public:
    explicit LineSeprateView(QWidget* parent = nullptr);

    QString sliceName() const { return _sliceName; }
    void setSliceName(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _sliceName;
};
