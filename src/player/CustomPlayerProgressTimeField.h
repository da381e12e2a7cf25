// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A time label of the full-screen control bar: white text at 11 points in the interface font.
class CustomPlayerProgressTimeField : public QLabel {
    Q_OBJECT

public:
    explicit CustomPlayerProgressTimeField(QWidget* parent = nullptr);
};
