// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <type_traits>

// One row of an EditMenu: a title 20 points high that runs its action when chosen, or a
// separator line 1 point high. A row is as wide as its title plus 32 points
// until the menu widens it. Its look follows its state: white, blue gradient while the
// pointer is over it, grey title while disabled; a separator is a light grey line. The
// menu does the mouse work (rows let mouse events through to it). The accessible name is
// the title. Main thread only.
class EditMenuItem : public QWidget {
    Q_OBJECT
public:
    // What a row does when chosen; it is handed the row.
    using Action = std::function<void(EditMenuItem*)>;

    // A titled row that runs `action` when chosen (see sendTargetAction()). Enabled.
    EditMenuItem(const QString& title, Action action, QWidget* parent = nullptr);
    // A separator: no title or action; never enabled.
    static EditMenuItem* makeSeparator(QWidget* parent = nullptr);

    // The titles' font: the user-interface font, 12 pixels high.
    static QFont titleFont();

    // The action that calls `method` on `target`, with the row when the method takes one; it
    // does nothing once the target is gone.
    template <class Target, class Owner>
    static Action call(Target* target, void (Owner::*method)());
    template <class Target, class Owner>
    static Action call(Target* target, void (Owner::*method)(EditMenuItem*));

    QString title() const { return _title; }
    void setTitle(const QString& title);
    // What the row stands for to its owner, which finds rows by it (EditMenu::menuItemWithId);
    // 0 unless set.
    int id() const { return _id; }
    void setId(int id) { _id = id; }
    int tag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    bool isEnable() const { return _isEnable; }
    void setIsEnable(bool enable);
    bool isSeparator() const { return _bSeparator; }
    bool isMouseIn() const { return _bMouseIn; }
    // Where the title is drawn, in the row's own top-down coordinates.
    QRectF titleRect() const { return _titleRect; }

    // Places the row at `frame`; a row made wider also widens its title's room.
    void setFrame(const QRect& frame);

    // The pointer came over the row, or left it: the hover look on or off.
    void mouseEntered();
    void mouseExited();
    // Chosen: clears the hover look and, when the row is enabled, runs its action.
    void sendTargetAction();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EditMenuItem(QWidget* parent);

    QString _title;
    Action _action;
    QRectF _titleRect;
    bool _bSeparator = false;
    bool _bMouseIn = false;
    bool _isEnable = false;
    int _id = 0;
    int _tag = 0;
};

template <class Target, class Owner>
EditMenuItem::Action EditMenuItem::call(Target* target, void (Owner::*method)())
{
    static_assert(std::is_base_of_v<Owner, Target>);
    return [target = QPointer<Target>(target), method](EditMenuItem*) {
        if (target)
            (target.data()->*method)();
    };
}

template <class Target, class Owner>
EditMenuItem::Action EditMenuItem::call(Target* target, void (Owner::*method)(EditMenuItem*))
{
    static_assert(std::is_base_of_v<Owner, Target>);
    return [target = QPointer<Target>(target), method](EditMenuItem* row) {
        if (target)
            (target.data()->*method)(row);
    };
}
