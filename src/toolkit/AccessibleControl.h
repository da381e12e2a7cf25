// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>
#include <QList>
#include <QString>

#include <functional>

// The accessible side of a control that draws itself, for assistive tools such as screen
// readers: a role, and a name, value, description, states and actions that are asked of the
// control each time a tool reads them. The accessibility factories of the folders whose
// widgets paint themselves make them (installToolkitAccessibility and its kin).
class AccessibleControl : public QAccessibleWidget {
public:
    struct Action {
        QString name;  // QAccessibleActionInterface::pressAction() and its kin
        std::function<void()> perform;
    };
    struct Parts {
        // Unset: the widget's accessible name, else its tool tip.
        std::function<QString()> name;
        std::function<QString()> value;
        // Unset: the widget's accessible description, else its tool tip.
        std::function<QString()> description;
        // Adds to the widget's own states (enabled, visible, focus...).
        std::function<void(QAccessible::State&)> state;
        QList<Action> actions;
    };

    AccessibleControl(QWidget* widget, QAccessible::Role role, Parts parts);

    QString text(QAccessible::Text text) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    // A press and release of `button` at `point` of `widget`, as a user's click: the path of
    // an action on a control whose owner takes its clicks.
    static void click(QWidget* widget, const QPointF& point, Qt::MouseButton button = Qt::LeftButton);

private:
    Parts _parts;
};
