// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEvent>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QGridLayout;

// The state a gallery cell puts its control in, by the events a user would cause.
enum class GalleryState {
    Normal,
    Hover,    // the pointer entered
    Pressed,  // the mouse button is down on it (a pop-up's menu is open)
    On,       // clicked on (a checkable button)
    Disabled,
    Focused,     // it has the keyboard focus
    Translated,  // made while the gallery's longer translations are in use
};

// One cell: a control made by `make`, put in `state`, captioned `caption` (the state's name
// when empty). `act`, when given, is what the user does to the control once the page is shown,
// in place of the state's own events (a press on a scroll bar's arrow, say).
struct GalleryCell {
    std::function<QWidget*()> make;
    GalleryState state = GalleryState::Normal;
    QString caption = {};
    std::function<void(QWidget*)> act = {};
};

// Sends `type` (a press, move or release of the left button) to `control` at `at`, as the
// window system would.
void sendGalleryMouse(QWidget* control, QEvent::Type type, const QPointF& at);

// A page of the control gallery: rows of controls, each shown in several states. States
// that need the page on screen are applied by applyStates(), after the page is shown; the
// transient ones (focus, an open menu) are photographed and shown as that photograph, so
// that every cell keeps its state in one picture.
class GalleryPage : public QWidget {
    Q_OBJECT
public:
    explicit GalleryPage(const QString& title, QWidget* parent = nullptr);

    void addRow(const QString& name, const QList<GalleryCell>& cells);
    // The same control in each of `states`.
    void addRow(const QString& name, const std::function<QWidget*()>& make, const QList<GalleryState>& states);

    void applyStates();

private:
    struct Placed {
        QWidget* control;
        QWidget* cell;
        GalleryState state;
        std::function<void(QWidget*)> act = {};
    };

    void apply(const Placed& placed);
    // Shows a photograph of the control in its place, taken before `leaveState` runs.
    void replaceByPhotograph(const Placed& placed, const std::function<void()>& leaveState);

    QGridLayout* _grid;
    QList<Placed> _placed;
};
