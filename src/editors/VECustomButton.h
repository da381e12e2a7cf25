// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>

// The effect editor's check box: a box of 14 points without title or border, open on the
// editor's background and filled with the accent colour and a tick while on.
class VECustomButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kBoxSize = 14;

    explicit VECustomButton(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {kBoxSize + 2, kBoxSize + 2}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    QRectF boxRect() const;
};
