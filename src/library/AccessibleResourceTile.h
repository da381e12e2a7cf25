// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPointer>

class VEResourceBrowserView;

// One tile of a resource grid as assistive tools see it: a list item named by its caption,
// described by its tip, selected with the grid's selection; a press and a menu request act
// as the left and right clicks on it do. The grid's own accessible side (AccessibleResourceGrid)
// makes and owns it; it stays valid while its grid has that many tiles.
class AccessibleResourceTile : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleResourceTile(VEResourceBrowserView* grid, int index);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text text) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The left or right click on the tile's thumbnail.
    void click(Qt::MouseButton button) const;

    QPointer<VEResourceBrowserView> _grid;
    int _index;
};
