// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <initializer_list>
#include <memory>

class ClipView;
class EditMenu;
class EditMenuItem;
class TimelineViewController;

// The timeline's seven context menus (EditMenu pop-ups) and the choice among them for a
// right click. Each row stands for an Action, which is its id and decides the controller's
// method it calls (run()); the rows of the edit commands are enabled by the controller's
// permissions each time a menu is chosen. Titles are keys of the strings table.
class TimelineMenus {
public:
    // Which menu: by clip type for one selected clip, the transition's when only a transition
    // is selected, the multi menu for several clips or empty track space.
    enum Kind { VideoMenu, PhotoMenu, TransitionMenu, AudioMenu, OtherMenu, PIPMenu, MultiMenu, MenuCount };
    // What a row does; also the row's id in its menu (0 is left to rows without one).
    enum class Action {
        ShowInspector = 1,
        Cut,
        Copy,
        Paste,
        Delete,
        Split,
        TrimToPlayhead,
        Crop,
        Rotate,
        PowerTool,
        DetachAudio,
        Mute,
        AdjustVolume,
        DeleteMotion,
        Duration,
        GreenScreen,
    };
    // A row: its title (a key of the strings table) and action; a null title is a separator.
    struct Row {
        const char* title;
        Action action;
    };

    explicit TimelineMenus(TimelineViewController& controller);
    ~TimelineMenus();

    // Makes the seven menus anew.
    void setupMenus();
    // Appends the rows every clip menu starts with: Show Inspector, then Cut, Copy, Paste,
    // Delete, then Split and Trim to Playhead, with separators between the groups.
    void addCommonMenuItemsToMenu(EditMenu& menu) const;
    EditMenu* menu(Kind kind) const { return _menus[kind].get(); }

    // The menu for a right click on `view` (null: empty track space), its rows brought up to
    // date for the selection; none while the timeline takes no work, and none for a clip type
    // that has no menu.
    EditMenu* menuForClipView(const ClipView* view) const;
    // Enables the menu's Cut, Copy, Paste, Delete, Split and Trim to Playhead rows (those it
    // has) by the controller's permissions. Nothing for a null menu.
    void updateCommonMenuItemsStates(EditMenu* menu) const;

    // The title of a row, from the strings table.
    static QString title(const char* key);

private:
    // Runs the row's action on the controller.
    void run(Action action, EditMenuItem* row) const;
    void addRows(EditMenu& menu, std::initializer_list<Row> rows) const;
    // The video menu's Detach Audio and Mute/Unmute rows, and the Delete Motion row of the
    // photo and picture-in-picture menus, for the selected clip.
    void updateClipRows(Kind kind) const;

    TimelineViewController& _controller;
    std::unique_ptr<EditMenu> _menus[MenuCount];
};
