// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Notification.h"
#include "shell/MenuResponder.h"
#include "shell/StartupWndDelegate.h"
#include "shell/UpdateChecker.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class ExportWndInterface;
class ExportWndSession;
class LocalUsageStatistics;
class MainWndController;
class QMenu;
class StartupWndController;

// The application's life: the start-up sequence (first-run link, global data, skin slices,
// start-up window, engine, project object and resource library, update settings, usage counts,
// then the main window), the documents the desktop or a later start asks to open, and the quit road with the
// main window's save prompt; the main menu's own items (About, Preferences, help links, new
// projects, adding media files, Open Recent, quit) and the export window's session over the
// main window. One instance, made on the main thread by the editor's module when the program loads it; closing the last
// window never ends the program by itself (the start-up window's closing does).
class Video_EditorAppDelegate : public QObject, public StartupWndDelegate, public MenuResponder {
    Q_OBJECT
public:
    enum class TerminateReply { Cancel, Now, Later };
    // A document to open waits this long; a newer request replaces it.
    static constexpr int kOpenDelayMs = 500;
    // The longest an end waits for the resource library to finish starting.
    static constexpr int kLibraryWaitMs = 60000;
    // How often an end asked while the main window is held (an export, a modal editor) tries again.
    static constexpr int kBusyRetryMs = 250;

    explicit Video_EditorAppDelegate(QObject* parent = nullptr);
    ~Video_EditorAppDelegate() override;

    // The live delegate, or null.
    static Video_EditorAppDelegate* shared();
    // Asks the live delegate to end the program (its quit road); without one, the event loop
    // ends.
    static void terminateApplication();

    // ---- start-up ------------------------------------------------------------------------
    // The program's start: the two launch steps, with the documents of the command line (if
    // any) opened between them, in place of the start-up window (the last one, on the next
    // turn of the event loop, without kOpenDelayMs).
    void launchWithDocuments(const QStringList& paths);
    void launchWithDocuments(const QStringList& paths, std::unique_ptr<StartupWndController> startupWindow);
    // The start-up sequence up to the start-up window: `startupWindow` is the one the program
    // made (and shown) after the first launch steps (runFirstLaunchSteps); without it the
    // delegate takes those steps and makes the window. Then the engine's set-up, the project
    // object and resource library, the update settings and the usage counts.
    void applicationWillFinishLaunching(std::unique_ptr<StartupWndController> startupWindow);
    // The start-up window, unless a document is being opened; the main window with the export
    // window at once when it is made already, else once the start-up window has faded in.
    void applicationDidFinishLaunching();
    // Steps of the start-up sequence.
    void initTimeline();
    void initCheckUpdate();
    // The update settings from a "DisableUpdate" value; when checking is disabled the menus
    // lose their update items.
    void configureUpdateChecking(const QVariant& disableUpdate);
    // The main window controller with its menus (localised and trimmed, the delegate's items
    // registered), the start-up window (centred, hidden) and the observer of closing windows.
    void initWindows();
    // Fades the start-up window in, centred on the main screen (StartupWndController::showFadingIn).
    void showStartupWindow();

    // ---- documents -----------------------------------------------------------------------
    // A document to open (the desktop's "open file"): ignored while the export interface is
    // up; otherwise the main window comes to the front with its media page and the document
    // opens kOpenDelayMs later, unless a newer request replaces it.
    void openFile(const QString& path);
    // The documents a later start hands over (the last one is opened, as openFile opens it);
    // none: the program's window comes to the front.
    void openFiles(const QStringList& paths);
    QString pendingDocumentPath() const { return _openTimer.isActive() ? _documentFilePath : QString(); }
    void setEnterConvertWindow(bool entered);

    // ---- quit ----------------------------------------------------------------------------
    // Ends the program now, after the save prompt, or not at all.
    void terminate();
    TerminateReply applicationShouldTerminate();
    // The save prompt's answer to a quit that waits for it.
    void replyToApplicationShouldTerminate(bool terminate);
    bool isWaitingForTerminateReply() const { return _waitingForTerminateReply; }
    // What is left to do before the program ends; once only (main() calls it again after the
    // event loop, for an end that came another way).
    void applicationWillTerminate();
    bool hasTerminated() const { return _terminated; }
    // A second request from outside (SIGTERM, SIGINT) while the save prompt waits ends the
    // program at once, without saving.
    void terminationRequestedFromOutside();
    void startupWndOrMainWndClosed(const platform::Notification& notification);

    // ---- start-up window -----------------------------------------------------------------
    void startupWindowNew169Project() override;
    void startupWindowNew43Project() override;
    void startupWindowOpenProject() override;
    void clearAllResouseWhenExit() override;
    // The program's quit road (terminateApplication).
    void startupWindowExit() override;

    // ---- the main menu ---------------------------------------------------------------------
    // Every title through the strings table; the product's name in the tagged items (About,
    // Quit); the help links shown as configured.
    void initAndLocalizedMainMenu();
    // Customer Service and Survey are shown only while their keys name a web link; Online Help
    // and Guide also while the shipped guide is there.
    void showHelpLinksThatAreConfigured();
    // Drops the desktop's character palette and dictation items, and a separator left last,
    // from the end of the Edit menu.
    void removeSomeItemsFromEditMenu();
    // Open Recent is rebuilt each time it opens, Tool retitled, Help's links shown as configured.
    void menuNeedsUpdate(QMenu* menu);
    // The application's items: the export items while the timeline has some length, the export
    // window or the main window may be used and the page allows it; Preferences and updates
    // while the export window or the main window may be used; About always; a help item while
    // it has a web link to open, or the guide (Online Help, Guide);
    // Quit while no export runs and the main window's close box is enabled; any other while
    // the main window may be used.
    bool validateMenuItem(MenuAction action) override;

    void showAbout();
    void showPreferences();
    void survey();
    void onlineHelp();
    void contactCustomerService();
    void guide();
    // The web link under `key` when there is one, else the user guide shipped with the program
    // (its file: link, the one link that is not a web link).
    void openHelpOrGuide(const char* key);
    void checkForUpdates();
    void create169project();
    void create43project();
    // An open panel of media files as a sheet on the main window, starting in the folder last
    // used; the chosen files go onto the timeline.
    void addVideoFiles();
    void addAudioFiles();
    // Where a panel of media files starts: the folder last used, stored under `defaultsKey`,
    // else the user's `fallback` folder.
    struct PanelFolder {
        QString defaultsKey;
        QString fallback;
    };
    // The folder the panel starts in: the stored one when it exists, else the fallback when it
    // exists, else the home folder.
    static QString startFolder(const PanelFolder& folder);
    void openProjectFile(const QString& path);

    // ---- the export window -----------------------------------------------------------------
    // The export window (the Share window, made at launch; tests give a stand-in); its menu
    // items act from now on. Null: none, the items stay disabled.
    void setExportWindow(std::unique_ptr<ExportWndInterface> exportWindow);
    ExportWndSession& exportSession() const { return *_exportSession; }

    StartupWndController* startupWndController() const { return _startupWndCtl.get(); }
    const UpdateChecker& updater() const { return _updaterCtrl; }
    // False when update checking is disabled (the menus leave out their update items).
    bool isUpdateCheckingAvailable() const { return _updateCheckingAvailable; }

private:
    void startUsageStatistics();
    void makeMainWindow();
    void adoptStartupWindow(std::unique_ptr<StartupWndController> startupWindow);
    // The main window's controller, made first if it was not yet (and finished by the launch's
    // steps once the launch is over).
    MainWndController& mainWindow();
    void finishMainWindow();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void newProject(int projectType, const QString& countedKey);
    // openFile and openFiles with the document opening `delayMs` later.
    void openFileAfter(const QString& path, int delayMs);
    void openFilesAfter(const QStringList& paths, int delayMs);
    void doOpenDocumentWithPath();
    void finishTermination();
    // File ▸ Quit and its keys: the quit runs once the menu's event has returned, as it releases
    // the main window and with it the menu bar and the menu that asked.
    void terminateAfterMenuEvent();
    void waitForResourceLibrary();
    void bringProgramToFront();
    void registerMenuItems();
    void removeUpdateMenuItemsWhenDisabled();
    // An open panel of the file types `types` (OpenPanel titles), starting in `folder`, whose
    // files go to the timeline; the chosen files' folder is stored under its key.
    void addMediaFiles(const QStringList& types, const PanelFolder& folder);

    MainWndController* _mainWndController = nullptr;
    std::unique_ptr<StartupWndController> _startupWndCtl;
    std::unique_ptr<ExportWndSession> _exportSession;
    std::unique_ptr<LocalUsageStatistics> _usageStatistics;
    UpdateChecker _updaterCtrl;
    QTimer _openTimer;
    QString _documentFilePath;
    bool _isNeedShowStartWndAfterAppLanch = true;
    bool _exitStartUpWnd = false;
    bool _updateCheckingAvailable = false;
    bool _waitingForTerminateReply = false;
    bool _terminated = false;
    bool _launched = false;
    bool _libraryStartRequested = false;
    bool _libraryStarted = false;
};
