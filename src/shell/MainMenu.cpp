// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MainMenu.h"

#include "shell/MenuResponder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// Items whose keys belong to the focused view: shown in the menu, taken only while the menu
// itself has the keyboard.
void showKeyOnly(QAction* action)
{
    // Under Qt's default window-wide context the menu would compete with the focused view for
    // these keys.
    action->setShortcutContext(Qt::WidgetShortcut);
}

// The desktop's keys for `key`, or `fallback` where the desktop names none (some give Save As
// and Quit none).
QList<QKeySequence> standardKeys(QKeySequence::StandardKey key, const QKeySequence& fallback = {})
{
    const QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    // The fallback counts only when the desktop has no binding at all. With neither, the list is
    // empty and the item gets no shortcut.
    return keys.isEmpty() && !fallback.isEmpty() ? QList<QKeySequence>{fallback} : keys;
}

}  // namespace

MainMenu::MainMenu(QMenuBar* bar, QObject* parent) : QObject(parent), _bar(bar)
{
    build();
}

// The menus where a Linux desktop puts them: Quit last in File, Preferences last in Edit,
// About in Help. Every menu and item has its access key (no two alike in one menu); the
// desktop's standard keys where there is one. Titles are the strings table's keys; the
// application delegate localises them at launch.
void MainMenu::build()
{
    _file = addMenu(QStringLiteral("&File"));
    addItem(_file, QStringLiteral("&New 16:9 Project"), MenuAction::NewWidescreenProject,
            standardKeys(QKeySequence::New));
    addItem(_file, QStringLiteral("New &4:3 Project"), MenuAction::NewStandardProject,
            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)});
    addItem(_file, QStringLiteral("&Open..."), MenuAction::Open, standardKeys(QKeySequence::Open));
    _openRecent = _file->addMenu(QStringLiteral("Open &Recent"));
    // This submenu is not made by addMenu(), which puts menus on the bar, so it is watched here;
    // opening it then runs updateMenu() for it as well.
    watch(_openRecent);
    _file->addSeparator();
    addItem(_file, QStringLiteral("&Save"), MenuAction::Save, standardKeys(QKeySequence::Save));
    addItem(_file, QStringLiteral("Save &As..."), MenuAction::SaveAs,
            standardKeys(QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)));
    _file->addSeparator();
    addItem(_file, QStringLiteral("Add &Video Files..."), MenuAction::AddVideoFiles);
    addItem(_file, QStringLiteral("Add A&udio Files..."), MenuAction::AddAudioFiles);
    _file->addSeparator();
    addItem(_file, QStringLiteral("&Export Video..."), MenuAction::ExportVideo);
    addItem(_file, QStringLiteral("Export to &Device..."), MenuAction::ExportToDevice);
    addItem(_file, QStringLiteral("Upload to &YouTube..."), MenuAction::UploadToYouTube);
    addItem(_file, QStringLiteral("Share on &Facebook..."), MenuAction::ShareOnFacebook);
    addItem(_file, QStringLiteral("&Burn DVD..."), MenuAction::BurnDVD);
    _file->addSeparator();
    addItem(_file, QStringLiteral("&Quit"), MenuAction::Quit,
            standardKeys(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)), kQuitTag);

    _edit = addMenu(QStringLiteral("&Edit"));
    addItem(_edit, QStringLiteral("&Undo"), MenuAction::Undo, standardKeys(QKeySequence::Undo));
    addItem(_edit, QStringLiteral("&Redo"), MenuAction::Redo, standardKeys(QKeySequence::Redo));
    _edit->addSeparator();
    showKeyOnly(addItem(_edit, QStringLiteral("Cu&t"), MenuAction::Cut, standardKeys(QKeySequence::Cut)));
    showKeyOnly(addItem(_edit, QStringLiteral("&Copy"), MenuAction::Copy, standardKeys(QKeySequence::Copy)));
    showKeyOnly(addItem(_edit, QStringLiteral("&Paste"), MenuAction::Paste, standardKeys(QKeySequence::Paste)));
    showKeyOnly(addItem(_edit, QStringLiteral("&Delete"), MenuAction::Delete, standardKeys(QKeySequence::Delete)));
    showKeyOnly(
        addItem(_edit, QStringLiteral("Select &All"), MenuAction::SelectAll, standardKeys(QKeySequence::SelectAll)));
    _edit->addSeparator();
    addItem(_edit, QStringLiteral("Pr&eferences..."), MenuAction::Preferences,
            {QKeySequence(Qt::CTRL | Qt::Key_Comma)});

    _tool = addMenu(QStringLiteral("&Tool"));
    addItem(_tool, QStringLiteral("&Split"), MenuAction::Split);
    addItem(_tool, QStringLiteral("&Trim to Playhead"), MenuAction::TrimToPlayhead);
    addItem(_tool, QStringLiteral("Detach &Audio"), MenuAction::DetachAudio);
    addItem(_tool, QStringLiteral("&Mute"), MenuAction::Mute);
    _tool->addSeparator();
    addItem(_tool, QStringLiteral("Adjust S&peed..."), MenuAction::AdjustSpeed);
    addItem(_tool, QStringLiteral("Adjust &Volume..."), MenuAction::AdjustVolume);
    addItem(_tool, QStringLiteral("Edit &Duration..."), MenuAction::EditDuration);
    _tool->addSeparator();
    addItem(_tool, QStringLiteral("&Crop..."), MenuAction::Crop);
    addItem(_tool, QStringLiteral("&Rotate..."), MenuAction::Rotate);
    addItem(_tool, QStringLiteral("Power T&ool..."), MenuAction::PowerTool);
    _tool->addSeparator();
    addItem(_tool, QStringLiteral("Record V&ideo..."), MenuAction::RecordVideo);
    addItem(_tool, QStringLiteral("R&ecord Voice-over..."), MenuAction::RecordVoiceOver);
    _tool->addSeparator();
    addItem(_tool, QStringLiteral("Media &Browser"), MenuAction::MediaBrowser);

    _help = addMenu(QStringLiteral("&Help"));
    addItem(_help, QStringLiteral("&Online Help"), MenuAction::OnlineHelp, standardKeys(QKeySequence::HelpContents));
    addItem(_help, QStringLiteral("&Guide"), MenuAction::Guide);
    addItem(_help, QStringLiteral("&Customer Service"), MenuAction::CustomerService);
    addItem(_help, QStringLiteral("&Survey"), MenuAction::Survey);
    _help->addSeparator();
    addItem(_help, QStringLiteral("Check for &Updates..."), MenuAction::CheckForUpdates);
    addItem(_help, QStringLiteral("&About Quillmere Video Editor"), MenuAction::About, {}, kAboutTag);
}

// Each menu on the bar is watched from the start, so its items are validated whenever it opens.
QMenu* MainMenu::addMenu(const QString& title)
{
    QMenu* menu = _bar->addMenu(title);
    watch(menu);
    return menu;
}

QAction* MainMenu::addItem(QMenu* menu, const QString& title, MenuAction menuAction, const QList<QKeySequence>& keys,
                           int tag)
{
    QAction* action = menu->addAction(title);
    action->setShortcuts(keys);
    // A tag of 0 means none, and the property is then not set at all.
    if (tag)
        action->setProperty("tag", tag);
    // An item stays disabled until setTarget() gives its action a responder.
    action->setEnabled(false);
    // The trigger goes through perform(), which looks the target up at that moment, so targets may
    // be set, replaced or removed after the menu is built.
    connect(action, &QAction::triggered, this, [this, action] { perform(action); });
    // The table holds one item for each action. A second item added for the same action would take
    // the slot, and actionOf() would no longer know the first.
    _items[static_cast<std::size_t>(menuAction)] = action;
    return action;
}

// Validation shows in the items only while the menu is open. On closing, the registered ones are
// enabled again, because a disabled QAction ignores its shortcut. If Undo was greyed out when the
// menu opened, its key must still work after the next edit, without the menu being opened again.
void MainMenu::watch(QMenu* menu)
{
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { updateMenu(menu); });
    connect(menu, &QMenu::aboutToHide, this, [this, menu] { enableRegistered(menu); });
}

QAction* MainMenu::action(MenuAction menuAction) const
{
    return _items[static_cast<std::size_t>(menuAction)];
}

std::optional<MenuAction> MainMenu::actionOf(const QAction* item) const
{
    for (std::size_t index = 0; index < kMenuActionCount; ++index)
        if (item && _items[index] == item)
            return static_cast<MenuAction>(index);
    return std::nullopt;
}

// Compares the text without its access-key marks, so "File" finds "&File". It is the text shown at
// the moment that counts: once the titles are localised, the localised one has to be passed.
QMenu* MainMenu::menuTitled(const QString& title) const
{
    for (QAction* item : _bar->actions())
        if (item->menu() && QString(item->text()).remove(QLatin1Char('&')) == title)
            return item->menu();
    return nullptr;
}

// Replaces any earlier target of the action. The responder is asked from then on until
// removeTargetsOf() or another setTarget() clears it. The item is enabled at once without asking;
// whether it may run is settled when its menu opens and again in perform().
void MainMenu::setTarget(MenuAction menuAction, MenuResponder* responder, std::function<void()> perform)
{
    _targets[static_cast<std::size_t>(menuAction)] = Target{responder, std::move(perform)};
    if (QAction* item = action(menuAction))
        item->setEnabled(true);
}

void MainMenu::removeTargetsOf(MenuResponder* responder)
{
    for (std::size_t index = 0; index < kMenuActionCount; ++index) {
        // Only slots that still belong to this responder are cleared, so an action that another
        // responder has since taken over keeps working.
        if (_targets[index].responder != responder)
            continue;
        if (QAction* item = _items[index])
            item->setEnabled(false);
        // Emptying the slot also drops the stored function and whatever it captured. perform()
        // runs a copy, so a responder may remove its targets from within its own action.
        _targets[index] = Target{};
    }
}

// True only when the item is in the table, its action has a responder and that responder agrees.
// The checks run in this order, so a null or unknown item ends at the first one.
bool MainMenu::validate(const QAction* action) const
{
    const std::optional<MenuAction> menuAction = actionOf(action);
    return menuAction && target(*menuAction).responder && target(*menuAction).responder->validateMenuItem(*menuAction);
}

bool MainMenu::perform(QAction* action)
{
    // Checked on every trigger, because a shortcut can fire without the menu having opened and
    // registered items are left enabled between openings. It also guarantees that actionOf() has a
    // value below.
    if (!validate(action))
        return false;
    // A copy: the action may register targets anew.
    const std::function<void()> run = target(*actionOf(action)).perform;
    // The function given to setTarget() must not be empty: calling an empty std::function throws
    // std::bad_function_call.
    run();
    return true;
}

// False for separators, submenu entries and items not made by addItem(), so updateMenu() and
// enableRegistered() leave their state alone.
bool MainMenu::isRegistered(const QAction* item) const
{
    const std::optional<MenuAction> menuAction = actionOf(item);
    return menuAction && target(*menuAction).responder;
}

void MainMenu::updateMenu(QMenu* menu)
{
    // The hook runs before the menu's items are read, so those it adds or removes are taken into
    // account below.
    if (_menuNeedsUpdate)
        _menuNeedsUpdate(menu);
    for (QAction* item : menu->actions())
        if (isRegistered(item))
            item->setEnabled(validate(item));
}

// Enables without validating, since an answer given now could be out of date by the time a
// shortcut fires; perform() asks again then. Items without a target stay disabled.
void MainMenu::enableRegistered(QMenu* menu)
{
    for (QAction* item : menu->actions())
        if (isRegistered(item))
            item->setEnabled(true);
}
