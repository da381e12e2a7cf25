// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

// A box around a group of editor controls: a one-point border in the colour of the setting
// "GenEditBoxBorderColors" as it was when the box was made (black without it); the inside is
// not filled.
class GenEditBox : public QWidget {
    Q_OBJECT
public:
    explicit GenEditBox(QWidget* parent = nullptr);

    QColor borderColor() const { return _borderColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _borderColor;
};
