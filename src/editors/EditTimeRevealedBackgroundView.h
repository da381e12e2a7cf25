// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

// The backdrop of the duration fields: filled with its background colour when one is set,
// otherwise the slice "editTimeReveal_bkgImage" of "EditImage" stretched over the view.
class EditTimeRevealedBackgroundView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    QColor backgroundColor() const { return _backgroundColor; }
    // An invalid colour goes back to the slice.
    void setBackgroundColor(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _backgroundColor;
};
