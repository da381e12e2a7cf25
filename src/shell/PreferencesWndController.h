// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class CustomPopUpButton;
class MyCustomButton;
class PathField;
class QCheckBox;
class QLabel;
class QLineEdit;
class TQStateExtensionView;

// The Preferences window: the snapshot and upload folders (each a folder menu, a path field
// and a chooser button), four switches, the update-check interval, the reset of the
// recording tip and the OAuth client ids that sign-in to YouTube and Facebook uses. The controls are filled from the
// preferences (g_dicPreferences) each time the window is shown from hidden and written back, then saved to the user
// defaults, however it closes (close button, Escape, Ctrl+W). Nothing is written while it is open.
//
// Folder menus: [user folder (tag 4 / 44), separator,] "Snapshot" / "Upload" (1 / 11),
// "Desktop" (2 / 22), separator, "Others..." (3 / 33); each item's tag is its item data.
class PreferencesWndController : public QWidget {
    Q_OBJECT
public:
    // Tags of the snapshot menu's items; the upload menu's are eleven times these.
    enum FolderTag { DefaultFolderTag = 1, DesktopTag = 2, OthersTag = 3, UserFolderTag = 4 };
    // Window property that keeps a window out of window lists and Windows menus.
    static constexpr const char* kExcludedFromWindowsMenu = "excludedFromWindowsMenu";

    explicit PreferencesWndController(QWidget* parent = nullptr);

    // The one window, made on first use; filled again and centred when it was hidden, then
    // brought to the front (the entry point of the application menu), as a dialog of `owner`'s
    // window (the main window), which it stays above; a call without an owner keeps the one it
    // has. Main thread.
    static PreferencesWndController& showPreferencesWindow(QWidget* owner = nullptr);

    // Fills the controls from the preferences.
    void initData();
    // Builds a folder menu without its user-folder rows; `title` "Snapshot" gives the
    // snapshot menu's tags, any other the upload menu's.
    void setPreferenceMenu(CustomPopUpButton* popUp, const QString& title);

    // The menu items' actions, by the chosen item's tag.
    void SelectSnapshotFolder(int tag);
    void SelectDesktopFolder(int tag);
    void SelectOthersFolder(int tag);
    void SelectUsersOutputFolder(int tag);
    // Folder choosers: start in the current folder's parent with it selected; a folder the
    // user may not read and write is refused (with the privilege alert) and changes nothing.
    void repickSnapshotFolder();
    void repickYoutubeFolder();
    // Asks for the tip before recording again.
    void resetAllTips();

    // The default folders and the Desktop offered by the menus.
    static QString defaultSnapshotFolder();
    static QString defaultUploadFolder();
    static QString desktopFolder();

    CustomPopUpButton* snapshotFolderPopUp() const { return _popSnapshotFolder; }
    CustomPopUpButton* youtubeUploadFolderPopUp() const { return _popYoutubeUploadFolder; }
    PathField* snapshotFolderField() const { return _edtSnapshotFolder; }
    PathField* youtubeFolderField() const { return _edtYoutubeFolder; }
    MyCustomButton* repickSnapshotFolderButton() const { return _btnRepickSnapshotFolder; }
    MyCustomButton* repickYoutubeFolderButton() const { return _btnRepickYoutubeFolder; }
    QCheckBox* echoCancellationCheck() const { return _chkEchoCacellation; }
    QCheckBox* openSnapshotFolderCheck() const { return _chkOpenSnapshotFolder; }
    QCheckBox* openOutputFolderCheck() const { return _chkOpenOutputFolder; }
    QCheckBox* tipsVoiceCheck() const { return _chkTipsVoice; }
    CustomPopUpButton* updateModePopUp() const { return _popUpdateMode; }
    QLabel* updateModeLabel() const { return _lblUpdateModeLabel; }
    MyCustomButton* resetAllTipsButton() const { return _btnResetAllTips; }
    QLineEdit* youtubeClientIdField() const { return _edtYoutubeClientId; }
    QLineEdit* facebookClientIdField() const { return _edtFacebookClientId; }
    TQStateExtensionView* lineSeprateView() const { return _lineSeprateView; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // What the two folder rows differ in.
    struct FolderRow {
        QString key;    // the preference
        QString title;  // of the default item, "Snapshot" or "Upload"
        int scale;      // 1 for the snapshot menu, 11 for the upload menu
        CustomPopUpButton* popUp;
        PathField* field;
        QString userFolder;  // the folder last chosen through "Others..." in this menu
    };

    void buildWindow();
    void connectFolderMenu(FolderRow& row);
    FolderRow& rowForTag(int tag);
    static QString defaultFolder(const FolderRow& row);
    // Shows `folder` in the row's field and selects its item (a user item made when needed).
    void showFolder(FolderRow& row, const QString& folder);
    // Puts the user-folder item for `folder` at the top of the row's menu (replacing one
    // that is there, else with a separator below it) and selects it.
    void setUserFolderItem(FolderRow& row, const QString& folder);
    void selectItemWithTag(CustomPopUpButton* popUp, int tag);
    void repickFolder(FolderRow& row);
    // Writes the controls into the preferences and saves them.
    void windowWillClose();

    CustomPopUpButton* _popSnapshotFolder;
    CustomPopUpButton* _popYoutubeUploadFolder;
    PathField* _edtSnapshotFolder;
    PathField* _edtYoutubeFolder;
    MyCustomButton* _btnRepickSnapshotFolder;
    MyCustomButton* _btnRepickYoutubeFolder;
    QLabel* _lblSnapshotFolderLabel;
    QLabel* _lblYoutubeFolderLabel;
    QLabel* _lblConvertedSettingLabel;
    QLabel* _lblUpdateModeLabel;
    QLabel* _lblResetAllTipsLabel;
    QCheckBox* _chkEchoCacellation;
    QCheckBox* _chkOpenSnapshotFolder;
    QCheckBox* _chkOpenOutputFolder;
    QCheckBox* _chkTipsVoice;
    CustomPopUpButton* _popUpdateMode;
    MyCustomButton* _btnResetAllTips;
    QLabel* _lblYoutubeClientIdLabel;
    QLabel* _lblFacebookClientIdLabel;
    QLineEdit* _edtYoutubeClientId;
    QLineEdit* _edtFacebookClientId;
    TQStateExtensionView* _lineSeprateView;
    FolderRow _snapshot;
    FolderRow _upload;
};
