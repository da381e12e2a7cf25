// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// An invisible view laid over an area to block it: it takes the left button's presses,
// releases, double clicks and drags, the pointer's moves and its entering and leaving, and,
// while it has the focus, key presses, so none of them reach the controls underneath.
// Other buttons, the wheel and key releases go on to its parent as usual. Clicking it gives
// it the focus.
class DisableMouseActionView : public QWidget {
    Q_OBJECT
public:
    explicit DisableMouseActionView(QWidget* parent = nullptr);

    // Becomes a child of `area`, laid over the whole of it (following its size) and shown
    // above its other children. Hide it (or delete it) to give the area back.
    void coverArea(QWidget* area);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
