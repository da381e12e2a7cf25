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
    addItem(application, QStringLiteral("About Quillmere Video Editor"), QStringLiteral("showAbout:"), {}, kAboutTag);
    addItem(application, QStringLiteral("Check for Updates..."), QStringLiteral("checkForUpdates:"));
    application->addSeparator();
    // The desktop has no hiding of a whole program: the item is there for its tag and hidden.
    addItem(application, QStringLiteral("Hide Quillmere Video Editor"), QStringLiteral("hide:"), {}, kHideTag);
    addItem(application, QStringLiteral("Preferences..."), QStringLiteral("showPreferences:"),
            QKeySequence(Qt::CTRL | Qt::Key_Comma));
    application->addSeparator();
    addItem(application, QStringLiteral("Quit Quillmere Video Editor"), QStringLiteral("terminate:"),
            QKeySequence(Qt::CTRL | Qt::Key_Q), kQuitTag);

    QMenu* file = addMenu(QStringLiteral("File"));
    addItem(file, QStringLiteral("New 16:9 Project"), QStringLiteral("create169project:"),
            QKeySequence(Qt::CTRL | Qt::Key_N));
    addItem(file, QStringLiteral("New 4:3 Project"), QStringLiteral("create43project:"),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    addItem(file, QStringLiteral("Open..."), QStringLiteral("clickOpenDocument:"), QKeySequence(Qt::CTRL | Qt::Key_O));
    _openRecent = file->addMenu(QStringLiteral("Open Recent"));
    watch(_openRecent);
    file->addSeparator();
    addItem(file, QStringLiteral("Save"), QStringLiteral("clickSaveDocument:"), QKeySequence(Qt::CTRL | Qt::Key_S));
    addItem(file, QStringLiteral("Save As..."), QStringLiteral("clickSaveAsDocument:"),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    file->addSeparator();
    addItem(file, QStringLiteral("Add Video Files..."), QStringLiteral("addVideoFiles:"));
    addItem(file, QStringLiteral("Add Audio Files..."), QStringLiteral("addAudioFiles:"));
    file->addSeparator();
    addItem(file, QStringLiteral("Export Video..."), QStringLiteral("exportVideo:"));
    addItem(file, QStringLiteral("Export to Device..."), QStringLiteral("exportDeviceVideo:"));
    addItem(file, QStringLiteral("Upload to YouTube..."), QStringLiteral("exportYoutube:"));
    addItem(file, QStringLiteral("Share on Facebook..."), QStringLiteral("exportFacebook:"));
    addItem(file, QStringLiteral("Burn DVD..."), QStringLiteral("exportDVD:"));

    QMenu* edit = addMenu(QStringLiteral("Edit"));
    addItem(edit, QStringLiteral("Undo"), QStringLiteral("undo:"), QKeySequence::Undo);
    addItem(edit, QStringLiteral("Redo"), QStringLiteral("redo:"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    edit->addSeparator();
    showKeyOnly(addItem(edit, QStringLiteral("Cut"), QStringLiteral("cut:"), QKeySequence::Cut));
    showKeyOnly(addItem(edit, QStringLiteral("Copy"), QStringLiteral("copy:"), QKeySequence::Copy));
    showKeyOnly(addItem(edit, QStringLiteral("Paste"), QStringLiteral("paste:"), QKeySequence::Paste));
    showKeyOnly(addItem(edit, QStringLiteral("Delete"), QStringLiteral("delete:"), QKeySequence::Delete));
    showKeyOnly(addItem(edit, QStringLiteral("Select All"), QStringLiteral("selectAll:"), QKeySequence::SelectAll));

    QMenu* tool = addMenu(QStringLiteral("Tool"));
    addItem(tool, QStringLiteral("Split"), QStringLiteral("clickTrimAction:"));
    addItem(tool, QStringLiteral("Trim to Playhead"), QStringLiteral("clickTrimToHead:"));
    addItem(tool, QStringLiteral("Detach Audio"), QStringLiteral("clickDetachAudio:"));
    addItem(tool, QStringLiteral("Mute"), QStringLiteral("clickMute:"));
    tool->addSeparator();
    addItem(tool, QStringLiteral("Adjust Speed..."), QStringLiteral("clickAdjustSpeed:"));
    addItem(tool, QStringLiteral("Adjust Volume..."), QStringLiteral("clickAdjustVolume:"));
    addItem(tool, QStringLiteral("Edit Duration..."), QStringLiteral("clickEditDuration:"));
    tool->addSeparator();
    addItem(tool, QStringLiteral("Crop..."), QStringLiteral("beginCropEditAction:"));
    addItem(tool, QStringLiteral("Rotate..."), QStringLiteral("clipRotateAction:"));
    addItem(tool, QStringLiteral("Power Tool..."), QStringLiteral("clickPowertoolAction:"));
    tool->addSeparator();
    addItem(tool, QStringLiteral("Record Video..."), QStringLiteral("openVideoRecorder:"));
    addItem(tool, QStringLiteral("Record Voice-over..."), QStringLiteral("clickAudioRecord:"));
    tool->addSeparator();
    addItem(tool, QStringLiteral("Media Browser"), QStringLiteral("clickMediaBrowerWnd:"));

    QMenu* help = addMenu(QStringLiteral("Help"));
    addItem(help, QStringLiteral("Online Help"), QStringLiteral("onlineHelp:"), QKeySequence(Qt::Key_F1));
    addItem(help, QStringLiteral("Guide"), QStringLiteral("guide:"));
    addItem(help, QStringLiteral("Customer Service"), QStringLiteral("contactCustomerService:"));
    addItem(help, QStringLiteral("Survey"), QStringLiteral("survey:"));
}

QMenu* MainMenu::addMenu(const QString& title)
{
    QMenu* menu = _bar->addMenu(title);
    watch(menu);
    return menu;
}

QAction* MainMenu::addItem(QMenu* menu, const QString& title, const QString& selector, const QKeySequence& key,
                           int tag)
{
    QAction* action = menu->addAction(title);
    action->setObjectName(selector);
    action->setShortcut(key);
    if (tag)
        action->setProperty("tag", tag);
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, action] { perform(action); });
    return action;
}

void MainMenu::watch(QMenu* menu)
{
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { updateMenu(menu); });
    connect(menu, &QMenu::aboutToHide, this, [this, menu] { enableRegistered(menu); });
}

QAction* MainMenu::action(const QString& selector) const
{
    return _bar->findChild<QAction*>(selector);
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

void MainMenu::setTarget(const QString& selector, MenuResponder* responder, std::function<void()> perform)
{
    _targets.insert(selector, Target{responder, std::move(perform)});
    if (QAction* item = action(selector))
        item->setEnabled(true);
}

void MainMenu::removeTargetsOf(MenuResponder* responder)
{
    for (auto it = _targets.begin(); it != _targets.end();) {
        if (it->responder != responder) {
            ++it;
            continue;
        }
        if (QAction* item = action(it.key()))
            item->setEnabled(false);
        it = _targets.erase(it);
    }
}

bool MainMenu::validate(const QAction* action) const
{
    const auto target = _targets.constFind(action->objectName());
    return target != _targets.constEnd() && target->responder->validateMenuItem(action->objectName());
}

bool MainMenu::perform(QAction* action)
{
    const auto target = _targets.constFind(action->objectName());
    if (target == _targets.constEnd() || !validate(action))
        return false;
    // A copy: the action may register targets anew.
    const std::function<void()> run = target->perform;
    run();
    return true;
}

void MainMenu::updateMenu(QMenu* menu)
{
    if (_menuNeedsUpdate)
        _menuNeedsUpdate(menu);
    for (QAction* item : menu->actions())
        if (_targets.contains(item->objectName()))
            item->setEnabled(validate(item));
}

void MainMenu::enableRegistered(QMenu* menu)
{
    for (QAction* item : menu->actions())
        if (_targets.contains(item->objectName()))
            item->setEnabled(true);
}
