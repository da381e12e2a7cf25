// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/AccessibleTree.h"

#include <QApplication>
#include <QWidget>

#include <functional>

namespace testsupport {

namespace {

// The class, role and name of `node`.
QString describe(QAccessibleInterface* node)
{
    // An interface need not have a QObject behind it; its class is then written as "?".
    const QObject* object = node->object();
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(object ? QLatin1String(object->metaObject()->className()) : QLatin1String("?"),
             QString::number(node->role(), 16), node->text(QAccessible::Name));
}

// Calls `visit` with every shown node under `node`, and the path of roles and names to it.
void walk(QAccessibleInterface* node, const QString& path,
          const std::function<void(QAccessibleInterface*, const QString&)>& visit)
{
    // A hidden node ends its whole branch, so nothing under it is visited, whatever the children's
    // own state says.
    if (node->state().invisible)
        return;
    const QString here = path + QStringLiteral(" / ") + describe(node);
    visit(node, here);
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface* child = node->child(i))
            walk(child, here, visit);
    }
}

// Named itself by more than its value, or by a label (the desktop's labelled-by relation,
// which tools read out as its name when the control has none).
bool isNamed(QAccessibleInterface* node)
{
    // A name equal to the value settles it without a look at the labels: a field with name "50"
    // and value "50" counts as unnamed.
    if (const QString name = node->text(QAccessible::Name).trimmed(); !name.isEmpty())
        return name != node->text(QAccessible::Value).trimmed();
    for (const auto& [label, relation] : node->relations(QAccessible::Label)) {
        if (label && !label->text(QAccessible::Name).trimmed().isEmpty())
            return true;
    }
    return false;
}

void forEachApplicationChild(const std::function<void(QAccessibleInterface*)>& visit)
{
    // With no interface for the application the loop does not run, and both callers return an
    // empty list.
    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
    for (int i = 0; application && i < application->childCount(); ++i) {
        if (QAccessibleInterface* child = application->child(i))
            visit(child);
    }
}

}  // namespace

bool isInteractive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ComboBox:
    case QAccessible::Slider:
    case QAccessible::ScrollBar:
    case QAccessible::SpinBox:
    case QAccessible::Dial:
    case QAccessible::ListItem:
    case QAccessible::MenuItem:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::EditableText: return true;
    // Nodes of other roles, such as containers and static text, are neither counted nor reported,
    // but walk() still goes into their children.
    default: return false;
    }
}

QStringList unnamedControls(QObject* object, int* interactive)
{
    QStringList unnamed;
    int count = 0;
    // Without an accessible interface for `object` the list is empty and the count 0. An empty
    // list alone therefore does not prove that the controls are named; a test should check the
    // count too.
    if (QAccessibleInterface* root = QAccessible::queryAccessibleInterface(object)) {
        walk(root, QString(), [&](QAccessibleInterface* node, const QString& path) {
            if (!isInteractive(node->role()))
                return;
            ++count;
            if (!isNamed(node))
                unnamed.append(path);
        });
    }
    if (interactive)
        *interactive = count;
    return unnamed;
}

QObjectList applicationChildren()
{
    QObjectList children;
    // An entry is null for a child whose interface has no QObject.
    forEachApplicationChild([&](QAccessibleInterface* child) { children.append(child->object()); });
    return children;
}

QStringList applicationChildrenNotShown()
{
    QStringList notShown;
    forEachApplicationChild([&](QAccessibleInterface* child) {
        const auto* widget = qobject_cast<const QWidget*>(child->object());
        // The cast gives null for a missing object and for one that is no QWidget, so both are
        // listed as not shown, along with embedded and hidden widgets.
        if (!widget || !widget->isWindow() || !widget->isVisible())
            notShown.append(describe(child));
    });
    return notShown;
}

}  // namespace testsupport
