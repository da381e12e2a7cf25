// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A picture that ignores the pointer: left-button clicks (presses, releases, double clicks),
// plain moves and the pointer's entering and leaving stop here, while drags (moves with a
// button held) and other buttons go to the label's own handling and from there to its parent.
class DisableMouseActionImageView : public QLabel {
    Q_OBJECT
public:
    explicit DisableMouseActionImageView(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};
