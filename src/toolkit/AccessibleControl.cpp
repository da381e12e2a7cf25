// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/AccessibleControl.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

// Answers assistive tools by calling the functions in its parts, and falls back on the standard
// widget behaviour where one is unset. Nothing is cached, so each answer reflects the control at
// that moment. The functions must stay callable for as long as this interface lives.
AccessibleControl::AccessibleControl(QWidget* widget, QAccessible::Role role, Parts parts)
    : QAccessibleWidget(widget, role), _parts(std::move(parts))
{
}

QString AccessibleControl::text(QAccessible::Text text) const
{
    switch (text) {
    case QAccessible::Name:
        if (_parts.name)
            return _parts.name();
        return widget()->accessibleName().isEmpty() ? widget()->toolTip() : widget()->accessibleName();
    case QAccessible::Value: return _parts.value ? _parts.value() : QString();
    case QAccessible::Description:
        if (_parts.description)
            return _parts.description();
        return QAccessibleWidget::text(text);
    default: return QAccessibleWidget::text(text);
    }
}

QAccessible::State AccessibleControl::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // The function receives the state already filled in by the base class, so it can clear flags
    // as well as set them.
    if (_parts.state)
        _parts.state(state);
    return state;
}

QStringList AccessibleControl::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    for (const Action& action : _parts.actions)
        names.append(action.name);
    return names;
}

void AccessibleControl::doAction(const QString& actionName)
{
    // Own actions are tried first, so one that shares a name with a standard action replaces it.
    for (const Action& action : _parts.actions) {
        if (action.name == actionName) {
            // A disabled control ignores the action, and the return below still keeps it from
            // reaching the base class.
            if (widget()->isEnabled())
                action.perform();
            return;
        }
    }
    QAccessibleWidget::doAction(actionName);
}

void AccessibleControl::click(QWidget* widget, const QPointF& point, Qt::MouseButton button)
{
    // The press handler may delete the widget; the guarded pointer then turns null and no release
    // is sent.
    QPointer<QWidget> target(widget);
    const QPointF global = widget->mapToGlobal(point);
    QMouseEvent press(QEvent::MouseButtonPress, point, global, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    // The held buttons are those after the event, so the release reports none while the press
    // includes its own.
    QMouseEvent release(QEvent::MouseButtonRelease, point, global, button, Qt::NoButton, Qt::NoModifier);
    if (target)
        QCoreApplication::sendEvent(target.data(), &release);
}
