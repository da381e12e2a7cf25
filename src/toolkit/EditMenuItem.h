// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

// One row of an EditMenu: a title 20 points high that sends its action to its target when
// chosen, or a separator line 1 point high. A row is as wide as its title plus 32 points
// until the menu widens it. Its look follows its state: white, blue gradient while the
// pointer is over it, grey title while disabled; a separator is a light grey line. The
// menu does the mouse work (rows let mouse events through to it). The accessible name is
// the title. Main thread only.
class EditMenuItem : public QWidget {
    Q_OBJECT
public:
    // A titled row that sends `action` to `target` (see sendTargetAction()). Enabled.
    EditMenuItem(const QString& title, QObject* target, const QByteArray& action, QWidget* parent = nullptr);
    // A separator: no title, target or action; never enabled.
    static EditMenuItem* makeSeparator(QWidget* parent = nullptr);

    // The titles' font: the user-interface font, 12 pixels high.
    static QFont titleFont();

    QString title() const { return _title; }
    void setTitle(const QString& title);
    QObject* target() const { return _target; }
    // The name of the method the row calls on its target; owners compare it to find rows.
    QByteArray action() const { return _selector; }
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
    // Chosen: clears the hover look and, when the row is enabled, calls the target's method
    // named by the action, with the row as argument when the method takes one
    // (`action(EditMenuItem*)`), else without (`action()`).
    void sendTargetAction();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EditMenuItem(QWidget* parent);

    QString _title;
    QPointer<QObject> _target;
    QByteArray _selector;
    QRectF _titleRect;
    bool _bSeparator = false;
    bool _bMouseIn = false;
    bool _isEnable = false;
    int _tag = 0;
};
