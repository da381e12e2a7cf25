#include "shell/MainMenu.h"

#include "dialogs/IMHostInfo.h"
#include "shell/MenuResponder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// Items whose keys belong to the focused view: shown in the menu, taken only while the menu
// itself has the keyboard.
void showKeyOnly(QAction* action)
{
    action->setShortcutContext(Qt::WidgetShortcut);
}

}  // namespace

MainMenu::MainMenu(QMenuBar* bar, QObject* parent) : QObject(parent), _bar(bar)
{
    build();
}

// The menus as a desktop video editor lays them out. Titles are the strings table's keys;
// the application delegate localises them at launch.
void MainMenu::build()
{
    QMenu* application = addMenu(IMHostInfo::productName());
    addItem(application, QStringLiteral("About Quillmere Video Editor"), MenuAction::About, {}, kAboutTag);
    addItem(application, QStringLiteral("Check for Updates..."), MenuAction::CheckForUpdates);
    application->addSeparator();
    // The desktop has no hiding of a whole program: the item is there for its tag and hidden.
    addItem(application, QStringLiteral("Hide Quillmere Video Editor"), MenuAction::Hide, {}, kHideTag);
    addItem(application, QStringLiteral("Preferences..."), MenuAction::Preferences,
            QKeySequence(Qt::CTRL | Qt::Key_Comma));
    application->addSeparator();
    addItem(application, QStringLiteral("Quit Quillmere Video Editor"), MenuAction::Quit,
            QKeySequence(Qt::CTRL | Qt::Key_Q), kQuitTag);

    QMenu* file = addMenu(QStringLiteral("File"));
    addItem(file, QStringLiteral("New 16:9 Project"), MenuAction::NewWidescreenProject,
            QKeySequence(Qt::CTRL | Qt::Key_N));
    addItem(file, QStringLiteral("New 4:3 Project"), MenuAction::NewStandardProject,
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    addItem(file, QStringLiteral("Open..."), MenuAction::Open, QKeySequence(Qt::CTRL | Qt::Key_O));
    _openRecent = file->addMenu(QStringLiteral("Open Recent"));
    watch(_openRecent);
    file->addSeparator();
    addItem(file, QStringLiteral("Save"), MenuAction::Save, QKeySequence(Qt::CTRL | Qt::Key_S));
    addItem(file, QStringLiteral("Save As..."), MenuAction::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    file->addSeparator();
    addItem(file, QStringLiteral("Add Video Files..."), MenuAction::AddVideoFiles);
    addItem(file, QStringLiteral("Add Audio Files..."), MenuAction::AddAudioFiles);
    file->addSeparator();
    addItem(file, QStringLiteral("Export Video..."), MenuAction::ExportVideo);
    addItem(file, QStringLiteral("Export to Device..."), MenuAction::ExportToDevice);
    addItem(file, QStringLiteral("Upload to YouTube..."), MenuAction::UploadToYouTube);
    addItem(file, QStringLiteral("Share on Facebook..."), MenuAction::ShareOnFacebook);
    addItem(file, QStringLiteral("Burn DVD..."), MenuAction::BurnDVD);

    QMenu* edit = addMenu(QStringLiteral("Edit"));
    addItem(edit, QStringLiteral("Undo"), MenuAction::Undo, QKeySequence::Undo);
    addItem(edit, QStringLiteral("Redo"), MenuAction::Redo, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    edit->addSeparator();
    showKeyOnly(addItem(edit, QStringLiteral("Cut"), MenuAction::Cut, QKeySequence::Cut));
    showKeyOnly(addItem(edit, QStringLiteral("Copy"), MenuAction::Copy, QKeySequence::Copy));
    showKeyOnly(addItem(edit, QStringLiteral("Paste"), MenuAction::Paste, QKeySequence::Paste));
    showKeyOnly(addItem(edit, QStringLiteral("Delete"), MenuAction::Delete, QKeySequence::Delete));
    showKeyOnly(addItem(edit, QStringLiteral("Select All"), MenuAction::SelectAll, QKeySequence::SelectAll));

    QMenu* tool = addMenu(QStringLiteral("Tool"));
    addItem(tool, QStringLiteral("Split"), MenuAction::Split);
    addItem(tool, QStringLiteral("Trim to Playhead"), MenuAction::TrimToPlayhead);
    addItem(tool, QStringLiteral("Detach Audio"), MenuAction::DetachAudio);
    addItem(tool, QStringLiteral("Mute"), MenuAction::Mute);
    tool->addSeparator();
    addItem(tool, QStringLiteral("Adjust Speed..."), MenuAction::AdjustSpeed);
    addItem(tool, QStringLiteral("Adjust Volume..."), MenuAction::AdjustVolume);
    addItem(tool, QStringLiteral("Edit Duration..."), MenuAction::EditDuration);
    tool->addSeparator();
    addItem(tool, QStringLiteral("Crop..."), MenuAction::Crop);
    addItem(tool, QStringLiteral("Rotate..."), MenuAction::Rotate);
    addItem(tool, QStringLiteral("Power Tool..."), MenuAction::PowerTool);
    tool->addSeparator();
    addItem(tool, QStringLiteral("Record Video..."), MenuAction::RecordVideo);
    addItem(tool, QStringLiteral("Record Voice-over..."), MenuAction::RecordVoiceOver);
    tool->addSeparator();
    addItem(tool, QStringLiteral("Media Browser"), MenuAction::MediaBrowser);

    QMenu* help = addMenu(QStringLiteral("Help"));
    addItem(help, QStringLiteral("Online Help"), MenuAction::OnlineHelp, QKeySequence(Qt::Key_F1));
    addItem(help, QStringLiteral("Guide"), MenuAction::Guide);
    addItem(help, QStringLiteral("Customer Service"), MenuAction::CustomerService);
    addItem(help, QStringLiteral("Survey"), MenuAction::Survey);
}

QMenu* MainMenu::addMenu(const QString& title)
{
    QMenu* menu = _bar->addMenu(title);
    watch(menu);
    return menu;
}

QAction* MainMenu::addItem(QMenu* menu, const QString& title, MenuAction menuAction, const QKeySequence& key, int tag)
{
    QAction* action = menu->addAction(title);
    action->setShortcut(key);
    if (tag)
        action->setProperty("tag", tag);
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, action] { perform(action); });
    _items[static_cast<std::size_t>(menuAction)] = action;
    return action;
}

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

QMenu* MainMenu::menuTitled(const QString& title) const
{
    for (QAction* item : _bar->actions())
        if (item->menu() && item->text() == title)
            return item->menu();
    return nullptr;
}

QMenu* MainMenu::applicationMenu() const
{
    const QList<QAction*> items = _bar->actions();
    return items.isEmpty() ? nullptr : items.first()->menu();
}

void MainMenu::setTarget(MenuAction menuAction, MenuResponder* responder, std::function<void()> perform)
{
    _targets[static_cast<std::size_t>(menuAction)] = Target{responder, std::move(perform)};
    if (QAction* item = action(menuAction))
        item->setEnabled(true);
}

void MainMenu::removeTargetsOf(MenuResponder* responder)
{
    for (std::size_t index = 0; index < kMenuActionCount; ++index) {
        if (_targets[index].responder != responder)
            continue;
        if (QAction* item = _items[index])
            item->setEnabled(false);
        _targets[index] = Target{};
    }
}

bool MainMenu::validate(const QAction* action) const
{
    const std::optional<MenuAction> menuAction = actionOf(action);
    return menuAction && target(*menuAction).responder && target(*menuAction).responder->validateMenuItem(*menuAction);
}

bool MainMenu::perform(QAction* action)
{
    if (!validate(action))
        return false;
    // A copy: the action may register targets anew.
    const std::function<void()> run = target(*actionOf(action)).perform;
    run();
    return true;
}

bool MainMenu::isRegistered(const QAction* item) const
{
    const std::optional<MenuAction> menuAction = actionOf(item);
    return menuAction && target(*menuAction).responder;
}

void MainMenu::updateMenu(QMenu* menu)
{
    if (_menuNeedsUpdate)
        _menuNeedsUpdate(menu);
    for (QAction* item : menu->actions())
        if (isRegistered(item))
            item->setEnabled(validate(item));
}

void MainMenu::enableRegistered(QMenu* menu)
{
    for (QAction* item : menu->actions())
        if (isRegistered(item))
            item->setEnabled(true);
}
