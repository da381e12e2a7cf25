// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/PreferencesWndController.h"

#include "dialogs/IMHostInfo.h"
#include "model/core/FileHelpers.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/DialogService.h"
#include "platform/UserDefaults.h"
#include "toolkit/CustomPopUpButton.h"
#include "toolkit/ToolkitAccessibility.h"
#include "toolkit/MyCustomButton.h"
#include "toolkit/PathField.h"
#include "toolkit/TQStateExtensionView.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>

namespace {

const QColor kCanvas(0x17, 0x19, 0x1D);
const QColor kText(0xE8, 0xEA, 0xED);
const QColor kGreyText(0x9A, 0xA0, 0xA9);
const QString kShowTipBeforeStartRecord = QStringLiteral("ShowTipBeforeStartRecord");

// The update-check intervals the start-up understands, by mode.
const std::pair<int, const char*> kUpdateModes[] = {{0, "Never"}, {1, "Daily"}, {2, "Weekly"}, {3, "Monthly"}};

using platform::localized;

QIcon folderIcon(const QString& folder)
{
    static QFileIconProvider provider;
    const QFileInfo info(folder);
    const QIcon icon = info.exists() ? provider.icon(info) : provider.icon(QFileIconProvider::Folder);
    return QIcon(icon.pixmap(16, 16));
}

QLabel* caption(const char* key, QWidget* parent)
{
    auto* label = new QLabel(localized(key, key), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QCheckBox* checkBox(const char* key, QWidget* parent)
{
    return new QCheckBox(localized(key, key), parent);
}

CustomPopUpButton* popUpButton(QWidget* parent)
{
    auto* popUp = new CustomPopUpButton(parent);
    popUp->setFontSize(10);
    popUp->setIconSize(QSize(16, 16));
    popUp->setFixedSize(200, 24);
    return popUp;
}

MyCustomButton* textButton(const QString& title, QWidget* parent)
{
    auto* button = new MyCustomButton(parent);
    button->setSliceName(QStringLiteral("mediaEdit_returnBtn_normal"), QStringLiteral("EditImage"));
    button->setAlternateImageName(QStringLiteral("mediaEdit_returnBtn_down"), QStringLiteral("EditImage"));
    button->setTitle(title);
    button->setFocusPolicy(Qt::TabFocus);
    // The width leaves 24 pixels beside the title but is at least 88: a title 40 pixels wide gives
    // 88, one of 100 gives 124.
    button->setFixedSize(qMax(88, button->fontMetrics().horizontalAdvance(title) + 24), 25);
    return button;
}

QLineEdit* clientIdField(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(localized("PreClientIdPlaceholder", "OAuth client id"));
    return field;
}

// Tells the two menus apart: snapshot tags run from 1 to 4, upload tags from 11 to 44.
bool isSnapshotTag(int tag)
{
    return tag < 10;
}

}  // namespace

// Members are initialised in the order the header declares them, so _snapshot and _upload have to
// stay declared after the menus and fields whose pointers they copy. In the body the menus are
// filled before initData runs, because initData selects items that must already be there.
PreferencesWndController::PreferencesWndController(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      _popSnapshotFolder(popUpButton(this)), _popYoutubeUploadFolder(popUpButton(this)),
      _edtSnapshotFolder(new PathField(this)), _edtYoutubeFolder(new PathField(this)),
      _btnRepickSnapshotFolder(textButton(localized("Choose...", "Choose..."), this)),
      _btnRepickYoutubeFolder(textButton(localized("Choose...", "Choose..."), this)),
      _lblSnapshotFolderLabel(caption("PreVideoSnapshotLabel", this)),
      _lblYoutubeFolderLabel(caption("PreYoutubeLabel", this)),
      _lblConvertedSettingLabel(caption("PreConvertedSettingLabel", this)),
      _lblUpdateModeLabel(caption("PreUpdateModeLabel", this)),
      _lblResetAllTipsLabel(caption("PreResetAllWarning", this)),
      _chkEchoCacellation(checkBox("PreEchoCancellationLabel", this)),
      _chkOpenSnapshotFolder(checkBox("PreOpenSnapshotFolder", this)),
      _chkOpenOutputFolder(checkBox("PreOpenOutputFolder", this)), _chkTipsVoice(checkBox("PrePlayAlertSound", this)),
      _popUpdateMode(popUpButton(this)),
      _btnResetAllTips(textButton(localized("PreResetAllWarningButton", "Reset"), this)),
      _lblYoutubeClientIdLabel(caption("PreYoutubeClientIdLabel", this)),
      _lblFacebookClientIdLabel(caption("PreFacebookClientIdLabel", this)), _edtYoutubeClientId(clientIdField(this)),
      _edtFacebookClientId(clientIdField(this)),
      _lineSeprateView(new TQStateExtensionView(this)), _snapshot{PreSnapshotFolderKey, QStringLiteral("Snapshot"), 1,
                                                                  _popSnapshotFolder,   _edtSnapshotFolder,         {}},
      _upload{PreYoutubeUploadFolderKey, QStringLiteral("Upload"), 11, _popYoutubeUploadFolder, _edtYoutubeFolder, {}}
{
    setWindowTitle(localized("PreferencesWndTitle", "Preferences"));
    setProperty(kExcludedFromWindowsMenu, true);
    buildWindow();

    for (const auto& [mode, title] : kUpdateModes)
        _popUpdateMode->addItem(localized(title, title), mode);
    _lineSeprateView->setImage(
        SlicesManager::defaultManager().sliceNamed(QStringLiteral("timeline_lineseprate"), QStringLiteral("mainform")));
    _lineSeprateView->setDrawType(2);
    setPreferenceMenu(_popSnapshotFolder, QStringLiteral("Snapshot"));
    setPreferenceMenu(_popYoutubeUploadFolder, QStringLiteral("Upload"));
    connectFolderMenu(_snapshot);
    connectFolderMenu(_upload);
    connect(_btnRepickSnapshotFolder, &QAbstractButton::clicked, this, &PreferencesWndController::repickSnapshotFolder);
    connect(_btnRepickYoutubeFolder, &QAbstractButton::clicked, this, &PreferencesWndController::repickYoutubeFolder);
    connect(_btnResetAllTips, &QAbstractButton::clicked, this, &PreferencesWndController::resetAllTips);

    // Just the exact text "1" hides the interval menu. Hidden, it is still filled by initData and
    // written back by windowWillClose.
    const bool updateDisabled = IMHostInfo::infoString(QStringLiteral("DisableUpdate")) == QLatin1String("1");
    _lblUpdateModeLabel->setVisible(!updateDisabled);
    _popUpdateMode->setVisible(!updateDisabled);

    // A plain QWidget does not close on Escape by itself, as a QDialog does. Both shortcuts go
    // through close(), so closeEvent saves the preferences as it does for the close button.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
    initData();
}

void PreferencesWndController::buildWindow()
{
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kCanvas);
    colours.setColor(QPalette::WindowText, kText);
    colours.setColor(QPalette::Text, kText);
    colours.setColor(QPalette::Base, QColor(0x34, 0x39, 0x42));
    colours.setColor(QPalette::Button, QColor(0x34, 0x39, 0x42));
    colours.setColor(QPalette::ButtonText, kText);
    colours.setColor(QPalette::Highlight, QColor(0x3B, 0x8E, 0xEA));
    colours.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(colours);
    // The menus' lists are windows of their own, drawn as menus: their colours are set on
    // the lists themselves, or the application's menu colours would win.
    for (CustomPopUpButton* popUp : {_popSnapshotFolder, _popYoutubeUploadFolder, _popUpdateMode})
        popUp->view()->setPalette(colours);
    _lblResetAllTipsLabel->setWordWrap(true);
    for (QLabel* label : {_lblConvertedSettingLabel, _lblUpdateModeLabel, _lblResetAllTipsLabel}) {
        QPalette grey = label->palette();
        grey.setColor(QPalette::WindowText, kGreyText);
        label->setPalette(grey);
    }

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(24, 22, 24, 22);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(1, 300);
    // The last widget of each line moves row on through row++. The folder loop thus fills rows 0
    // to 3 (a menu, then a field with its button, for each folder), the two checks take rows 4 and
    // 5 and the separator line row 6.
    int row = 0;
    for (const FolderRow* folder : {&_snapshot, &_upload}) {
        grid->addWidget(folder == &_snapshot ? _lblSnapshotFolderLabel : _lblYoutubeFolderLabel, row, 0);
        grid->addWidget(folder->popUp, row++, 1, 1, 2, Qt::AlignLeft);
        grid->addWidget(folder->field, row, 1);
        grid->addWidget(folder == &_snapshot ? _btnRepickSnapshotFolder : _btnRepickYoutubeFolder, row++, 2);
    }
    grid->addWidget(_chkOpenSnapshotFolder, row++, 1, 1, 2);
    grid->addWidget(_chkEchoCacellation, row++, 1, 1, 2);
    _lineSeprateView->setFixedHeight(2);
    grid->addWidget(_lineSeprateView, row++, 0, 1, 3);
    grid->addWidget(_lblConvertedSettingLabel, row, 0);
    grid->addWidget(_chkOpenOutputFolder, row++, 1, 1, 2);
    grid->addWidget(_chkTipsVoice, row++, 1, 1, 2);
    grid->addWidget(_lblUpdateModeLabel, row, 0);
    grid->addWidget(_popUpdateMode, row++, 1, 1, 2, Qt::AlignLeft);
    grid->addWidget(_lblResetAllTipsLabel, row, 0, 1, 2);
    grid->addWidget(_btnResetAllTips, row++, 2);
    grid->addWidget(_lblYoutubeClientIdLabel, row, 0);
    grid->addWidget(_edtYoutubeClientId, row++, 1, 1, 2);
    grid->addWidget(_lblFacebookClientIdLabel, row, 0);
    grid->addWidget(_edtFacebookClientId, row++, 1, 1, 2);
    // The window keeps the size its layout asks for: the user cannot resize it, and it follows
    // when a control is shown or hidden.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    // Each control is named by its caption, which is its label, for assistive tools.
    nameByCaption(_snapshot.popUp, _lblSnapshotFolderLabel);
    nameByCaption(_upload.popUp, _lblYoutubeFolderLabel);
    nameByCaption(_popUpdateMode, _lblUpdateModeLabel);
    _lblYoutubeClientIdLabel->setBuddy(_edtYoutubeClientId);
    _lblFacebookClientIdLabel->setBuddy(_edtFacebookClientId);
}

PreferencesWndController& PreferencesWndController::showPreferencesWindow(QWidget* owner)
{
    // The QPointer goes back to null when the owner's destruction takes the window with it, and
    // the next call then makes a new one.
    static QPointer<PreferencesWndController> window;
    if (!window) {
        window = new PreferencesWndController(owner);
    } else {
        // setParent hides a visible window, so a change of owner also leads through the refill and
        // the centring below. The flags are passed again because without them the window would
        // become a plain child widget.
        if (owner && window->parentWidget() != owner)
            window->setParent(owner, window->windowFlags());
        if (window->isHidden())
            window->initData();
    }
    if (window->isHidden()) {
        // Sizing comes before centring, since the move depends on the window's own size: in a 1920
        // by 1040 area starting at (0, 0), a 600 by 500 window has the centres (959, 519) and
        // (299, 249) and goes to (660, 270).
        window->adjustSize();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        window->move(screen.center() - window->rect().center());
    }
    window->show();
    window->raise();
    window->activateWindow();
    return *window;
}

QString PreferencesWndController::defaultSnapshotFolder()
{
    return MoviesProductFolder() + QStringLiteral("/Snapshot");
}

QString PreferencesWndController::defaultUploadFolder()
{
    return MoviesProductFolder() + QStringLiteral("/Upload");
}

QString PreferencesWndController::desktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString PreferencesWndController::defaultFolder(const FolderRow& row)
{
    return row.scale == 1 ? defaultSnapshotFolder() : defaultUploadFolder();
}

// The menu is emptied first, so a user-folder item is lost until showFolder puts one back. Each
// tag is a FolderTag times the scale: OthersTag is 3 in the snapshot menu and 3 * 11 = 33 in the
// upload menu.
void PreferencesWndController::setPreferenceMenu(CustomPopUpButton* popUp, const QString& title)
{
    const int scale = title == QLatin1String("Snapshot") ? 1 : 11;
    const QString defaultPath = scale == 1 ? defaultSnapshotFolder() : defaultUploadFolder();
    popUp->clear();
    popUp->addItem(folderIcon(defaultPath), title, DefaultFolderTag * scale);
    popUp->addItem(folderIcon(desktopFolder()), localized("Desktop"), DesktopTag * scale);
    popUp->insertSeparator(popUp->count());
    popUp->addItem(localized("Others..."), OthersTag * scale);
}

void PreferencesWndController::connectFolderMenu(FolderRow& row)
{
    // activated is sent for the user's choices and not for setCurrentIndex, so the handlers can
    // correct the selection without being called again.
    connect(row.popUp, &QComboBox::activated, this, [this, popUp = row.popUp](int index) {
        const int tag = popUp->itemData(index).toInt();
        // The last digit is the FolderTag in both menus: 4 and 44 both give UserFolderTag. The
        // full tag is passed on, since the handlers find their row from it.
        switch (tag % 10) {  // the upload menu's tags are 11, 22, 33 and 44
        case DefaultFolderTag: SelectSnapshotFolder(tag); break;
        case DesktopTag: SelectDesktopFolder(tag); break;
        case OthersTag: SelectOthersFolder(tag); break;
        case UserFolderTag: SelectUsersOutputFolder(tag); break;
        }
    });
}

PreferencesWndController::FolderRow& PreferencesWndController::rowForTag(int tag)
{
    return isSnapshotTag(tag) ? _snapshot : _upload;
}

void PreferencesWndController::initData()
{
    for (FolderRow* row : {&_snapshot, &_upload}) {
        QString folder = g_dicPreferences.value(row->key).toString();
        // When FolderExist turns the stored folder down, the row shows the default, and closing
        // the window stores that default unless another folder is chosen first.
        if (!FolderExist(folder))
            folder = defaultFolder(*row);
        showFolder(*row, folder);
    }
    _chkEchoCacellation->setChecked(g_dicPreferences.value(PreEchoCancellationKey).toInt() != 0);
    _chkOpenSnapshotFolder->setChecked(g_dicPreferences.value(PreOpenSnapshotFolderKey).toInt() != 0);
    _chkOpenOutputFolder->setChecked(g_dicPreferences.value(PreOpenOutputFolderKey).toInt() != 0);
    _chkTipsVoice->setChecked(g_dicPreferences.value(PreTipsVoiceKey).toInt() != 0);
    // A missing preference reads as 0, which selects "Never"; a number without an item leaves the
    // selection as it was.
    selectItemWithTag(_popUpdateMode, g_dicPreferences.value(PreCheckUpdateModeKey).toInt());
    _edtYoutubeClientId->setText(g_dicPreferences.value(PreYoutubeClientIdKey).toString());
    _edtFacebookClientId->setText(g_dicPreferences.value(PreFacebookClientIdKey).toString());
}

void PreferencesWndController::showFolder(FolderRow& row, const QString& folder)
{
    row.field->setPath(folder);
    // The exact texts are compared, so the same folder written another way, such as with a
    // trailing slash, is treated as a user folder.
    if (folder == defaultFolder(row))
        selectItemWithTag(row.popUp, DefaultFolderTag * row.scale);
    else if (folder == desktopFolder())
        selectItemWithTag(row.popUp, DesktopTag * row.scale);
    else
        setUserFolderItem(row, folder);
}

void PreferencesWndController::setUserFolderItem(FolderRow& row, const QString& folder)
{
    const int userTag = UserFolderTag * row.scale;
    const QString title = QFileInfo(folder).fileName();
    // A user item sits at index 0, so one look there is enough and the menu does not get a second
    // one. Without it, the tags [1, 2, separator, 3] become [4, separator, 1, 2, separator, 3].
    if (row.popUp->itemData(0).toInt() == userTag) {
        row.popUp->setItemText(0, title);
        row.popUp->setItemIcon(0, folderIcon(folder));
    } else {
        row.popUp->insertItem(0, folderIcon(folder), title, userTag);
        row.popUp->insertSeparator(1);
    }
    // Needed after an insertion too, because the combo box keeps its earlier item current when a
    // new one goes in above it.
    row.popUp->setCurrentIndex(0);
}

void PreferencesWndController::selectItemWithTag(CustomPopUpButton* popUp, int tag)
{
    const int index = popUp->findData(tag);
    // findData gives -1 for a tag the menu lacks; passing that on would clear the selection.
    if (index >= 0)
        popUp->setCurrentIndex(index);
}

// Serves both menus in spite of its name: tag 1 gives the snapshot default, tag 11 the upload
// default. The menu is already on the chosen item, so just the field changes, and the preference
// waits until the window closes.
void PreferencesWndController::SelectSnapshotFolder(int tag)
{
    FolderRow& row = rowForTag(tag);
    row.field->setPath(defaultFolder(row));
}

void PreferencesWndController::SelectDesktopFolder(int tag)
{
    rowForTag(tag).field->setPath(desktopFolder());
}

void PreferencesWndController::SelectOthersFolder(int tag)
{
    FolderRow& row = rowForTag(tag);
    repickFolder(row);
    // After a cancelled or refused choice the field still holds the old path. The menu was left on
    // "Others..." by the user's click, so each branch below moves it to the item that matches the
    // field.
    const QString folder = row.field->path();
    if (folder == defaultFolder(row)) {
        selectItemWithTag(row.popUp, DefaultFolderTag * row.scale);
    } else if (folder == desktopFolder()) {
        selectItemWithTag(row.popUp, DesktopTag * row.scale);
    } else {
        // Kept for SelectUsersOutputFolder, which restores this path when the user item is chosen
        // again; the item itself holds a title and a tag but no full path.
        row.userFolder = folder;
        setUserFolderItem(row, folder);
    }
}

void PreferencesWndController::SelectUsersOutputFolder(int tag)
{
    FolderRow& row = rowForTag(tag);
    if (row.userFolder.isEmpty())
        selectItemWithTag(row.popUp, DefaultFolderTag * row.scale);
    else
        row.field->setPath(row.userFolder);
}

void PreferencesWndController::repickSnapshotFolder()
{
    repickFolder(_snapshot);
}

void PreferencesWndController::repickYoutubeFolder()
{
    repickFolder(_upload);
}

void PreferencesWndController::repickFolder(FolderRow& row)
{
    const QFileInfo current(row.field->path());
    const QString chosen =
        platform::DialogService::current().chooseFolder({.folder = current.path(), .selected = current.fileName()});
    // An empty answer is dropped before the privilege check, so it raises no alert. cleanPath
    // takes off a trailing slash, which lets a chosen default or Desktop folder match the texts
    // the menu code compares.
    if (!chosen.isEmpty() && VerifyFolderReadWritePrivilege(chosen))
        row.field->setPath(QDir::cleanPath(chosen));
}

void PreferencesWndController::resetAllTips()
{
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    // Written to the user defaults at once, while the other controls keep their changes in the
    // window until it closes.
    defaults.setObject(true, kShowTipBeforeStartRecord);
    defaults.synchronize();
}

void PreferencesWndController::closeEvent(QCloseEvent* event)
{
    // The shortcuts and the window's close button all arrive here through a close event. A bare
    // hide() sends none, so it would leave the edits unsaved.
    windowWillClose();
    QWidget::closeEvent(event);
}

void PreferencesWndController::windowWillClose()
{
    // The folders are read from the path fields, because a menu item knows its tag and title but
    // not its path.
    g_dicPreferences.insert(PreSnapshotFolderKey, _edtSnapshotFolder->path());
    g_dicPreferences.insert(PreYoutubeUploadFolderKey, _edtYoutubeFolder->path());
    g_dicPreferences.insert(PreEchoCancellationKey, _chkEchoCacellation->isChecked());
    g_dicPreferences.insert(PreOpenSnapshotFolderKey, _chkOpenSnapshotFolder->isChecked());
    g_dicPreferences.insert(PreOpenOutputFolderKey, _chkOpenOutputFolder->isChecked());
    g_dicPreferences.insert(PreTipsVoiceKey, _chkTipsVoice->isChecked());
    g_dicPreferences.insert(PreCheckUpdateModeKey, _popUpdateMode->currentData().toInt());
    // Trimming keeps spaces picked up while pasting from becoming part of the stored id.
    g_dicPreferences.insert(PreYoutubeClientIdKey, _edtYoutubeClientId->text().trimmed());
    g_dicPreferences.insert(PreFacebookClientIdKey, _edtFacebookClientId->text().trimmed());
    // This has to stay last, so that the save takes in each value inserted above.
    SavePreferencesData();
}
