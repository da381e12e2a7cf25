// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/EditMenuItem.h"

#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <memory>

class EditMenuBgView;
class EditMenuDelegate;

// The application's own pop-up menu: a frameless pop-up window (Qt::Popup) that stacks
// EditMenuItem rows and separators on a white, rounded background, highlights the row under
// the pointer and, when the mouse button is released on an enabled row, hides and sends
// that row's action. popUpAtPoint() returns at once; the menu hides itself on Escape, a
// release, a press outside it, and whenever the user turns to anything else (another window
// becomes active, the application becomes inactive, a menu opens, a window is minimised or
// closed). Opening one menu hides any other. An owner builds its menu once and pops it up
// many times, enabling rows as its delegate is asked before each pop-up.
//
// Windows counted by the shell (which leaves the menus out) are recognised with isEditMenu().
// Main thread only.
class EditMenu : public QWidget {
    Q_OBJECT
public:
    // A menu for rows, with `image` as its background pattern and size; without one, 150 by
    // 440 points and transparent outside its rows' white background.
    explicit EditMenu(const QPixmap& image = QPixmap());
    // A menu showing `view` as its whole content (lent, handed back without a parent when the
    // menu goes), on a light background; such a menu takes no rows. None for a null view.
    static std::unique_ptr<EditMenu> withView(QWidget* view);
    ~EditMenu() override;

    // Whether `window` is one of these menus.
    static bool isEditMenu(const QObject* window);
    // Where a menu of `size` whose top-left corner sits `anchor` up and left of `point`
    // goes: moved fully onto `screen` (global, top-down coordinates).
    static QPointF popUpOrigin(const QPointF& point, const QSizeF& size, const QPointF& anchor, const QRectF& screen);

    // Appends a row and lays every row out again, widening the menu (never narrowing it) to
    // the row's width plus 20 points. None, and nothing added, for a null title or a menu
    // made with a view.
    // The row runs `action` when chosen; `id` is what it stands for to the owner.
    EditMenuItem* addItemWithTitle(const QString& title, EditMenuItem::Action action, int id = 0);
    // A row that calls `method` on `target` (see EditMenuItem::call).
    template <class Target, class Method>
    EditMenuItem* addItemWithTitle(const QString& title, Target* target, Method method, int id = 0)
    {
        return addItemWithTitle(title, EditMenuItem::call(target, method), id);
    }
    // Appends a separator under the last row; the menu grows at the next addItemWithTitle().
    EditMenuItem* addSeparator();
    int menuItemCount() const { return int(_aItems.size()); }
    // The row at `index`; none outside 0 to count − 1.
    EditMenuItem* menuItemAtIndex(int index) const;
    // The first row titled `title`; none when there is no such row.
    EditMenuItem* menuItemWithTitle(const QString& title) const;
    // The first row whose id is `id`; none when there is no such row.
    EditMenuItem* menuItemWithId(int id) const;

    void setAnchorPoint(const QPointF& anchor) { _anchorPoint = anchor; }
    QPointF anchorPoint() const { return _anchorPoint; }
    // The left inset of every row (0, or 20 for a menu with a view).
    void setKnobWidth(qreal width) { _dKnobWidth = width; }
    qreal knobWidth() const { return _dKnobWidth; }
    void setDelegate(EditMenuDelegate* delegate) { _delegate = delegate; }
    EditMenuDelegate* delegate() const { return _delegate; }

    // Asks the delegate, then shows the menu with its top-left corner at `point` (global
    // coordinates) less the anchor point, kept on the screen holding `point`.
    void popUpAtPoint(const QPointF& point);
    // Hides the menu if it is shown.
    void dropDown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    EditMenu(const QPixmap& image, QWidget* view);
    // Hides the menu when the event came from another window than the menu itself.
    void dropDownForEventOf(QObject* object);
    void trackPointer(const QPointF& position);
    void layOutRows();

    QPointer<QWidget> _view;
    QList<EditMenuItem*> _aItems;
    bool _takesRows;
    QPointF _anchorPoint;
    qreal _dKnobWidth = 0;
    EditMenuBgView* _bgView = nullptr;
    EditMenuDelegate* _delegate = nullptr;
    QPixmap _image;
    // The mouse button that was down when the menu opened is still down: its release
    // chooses a row, but elsewhere leaves the menu open.
    bool _openedByPress = false;
};
