// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/MenuAction.h"

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class MenuResponder;
class QAction;
class QMenu;
class QMenuBar;

// The main window's menu bar: File, Edit, Tool and Help, laid out as a Linux desktop does (Quit
// last in File, Preferences last in Edit, About in Help), each menu and item with its access
// key and the desktop's standard keys. Every item is a QAction of one MenuAction (action()
// finds it); About and Quit carry the tags 1001 and 1003 (property "tag").
//
// An item does something only once its owner has registered it with setTarget; until then it
// stays disabled. Each time a menu opens, menuNeedsUpdate runs for it and then each registered
// item is enabled as its responder says; a registered item is asked again before it acts, so a
// shortcut of an item that may not be used now does nothing. Between menus the registered items
// stay enabled, so their shortcuts reach this check. Edit's Cut, Copy, Paste, Delete and Select
// All show their keys without taking them: those keys belong to the focused view.
class MainMenu : public QObject {
    Q_OBJECT
public:
    // Tags of the items whose titles may name the product.
    static constexpr int kAboutTag = 1001;
    static constexpr int kQuitTag = 1003;

    // Fills `bar` (which stays its owner's).
    explicit MainMenu(QMenuBar* bar, QObject* parent = nullptr);

    QMenuBar* menuBar() const { return _bar; }
    // The item of `menuAction`, or null (also once it was removed).
    QAction* action(MenuAction menuAction) const;
    // The top-level menu titled `title` (as shown now, without its access key's marker), or null.
    QMenu* menuTitled(const QString& title) const;
    QMenu* fileMenu() const { return _file; }
    QMenu* editMenu() const { return _edit; }
    QMenu* toolMenu() const { return _tool; }
    QMenu* helpMenu() const { return _help; }
    QMenu* openRecentMenu() const { return _openRecent; }

    // The item of `menuAction` answers to `responder` and runs `perform`. Registering again
    // replaces the earlier target.
    void setTarget(MenuAction menuAction, MenuResponder* responder, std::function<void()> perform);
    // Forgets every target of `responder` (its items are disabled again).
    void removeTargetsOf(MenuResponder* responder);
    // Runs for a menu that is about to open, before its items are validated (the owner may
    // rebuild or retitle it).
    void setMenuNeedsUpdate(std::function<void(QMenu*)> handler) { _menuNeedsUpdate = std::move(handler); }

    // Whether the item may be used now: registered and allowed by its responder.
    bool validate(const QAction* action) const;
    // Runs the item when validate allows it; true when it ran.
    bool perform(QAction* action);
    // menuNeedsUpdate and validation of `menu`'s items, as when it opens.
    void updateMenu(QMenu* menu);

private:
    struct Target {
        MenuResponder* responder = nullptr;
        std::function<void()> perform;
    };
    void build();
    QMenu* addMenu(const QString& title);
    QAction* addItem(QMenu* menu, const QString& title, MenuAction menuAction, const QList<QKeySequence>& keys = {},
                     int tag = 0);
    // The action of `item` when it is one of the menu's own items.
    std::optional<MenuAction> actionOf(const QAction* item) const;
    const Target& target(MenuAction menuAction) const { return _targets[static_cast<std::size_t>(menuAction)]; }
    bool isRegistered(const QAction* item) const;
    void watch(QMenu* menu);
    // Registered items enabled again once their menu has closed, so their shortcuts are live.
    void enableRegistered(QMenu* menu);

    QMenuBar* _bar;
    QMenu* _file = nullptr;
    QMenu* _edit = nullptr;
    QMenu* _tool = nullptr;
    QMenu* _help = nullptr;
    QMenu* _openRecent = nullptr;
    std::array<QPointer<QAction>, kMenuActionCount> _items;
    std::array<Target, kMenuActionCount> _targets;
    std::function<void(QMenu*)> _menuNeedsUpdate;
};
