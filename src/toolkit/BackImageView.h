// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A picture-in-picture backdrop: fills its bounds with the colour of the setting
// "PIPBackImageViewColor" (grey 64/255 without it). A picture given to it is not drawn.
class BackImageView : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};
