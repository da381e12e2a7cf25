// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/DocumentSaver.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CommonTimeline;

// The project document of the main window: its path, its edited mark, and the one action
// waiting for the save prompt (new project, open, close). The window supplies the dialogs and
// the steps that touch its views through a Host; this class decides what happens in which
// order:
//   - an unedited document runs the action at once; an edited one asks first;
//   - "Save" saves (Save As for a never-saved document) and runs the action only when the
//     save succeeded; a failed or cancelled save drops it, and a waiting quit is answered no;
//   - "Don't Save" runs the action; "Cancel" drops it (a waiting quit is answered no).
// A save in place replaces only the file the document was opened from or last saved to: where
// the document's name now leads to another file, or to none, the user is asked first (Save
// As, replace that file, or cancel: then the save counts as failed).
class ProjectDocument {
public:
    enum class PendingAction { None, CreateNew, Open, Close };
    enum class PromptAnswer { Save, DontSave, Cancel };
    enum class OtherFileAnswer { SaveAs, Replace, Cancel };

    struct Host {
        // The save prompt with the message of `messageKey`, window-modal; `answer` is called
        // once when it ends.
        std::function<void(const QString& messageKey, std::function<void(PromptAnswer)> answer)> savePrompt;
        // The Save As panel; `chosen` gets the path, or an empty text when it was cancelled.
        std::function<void(std::function<void(const QString& path)> chosen)> saveAsPanel;
        // The open panel; what it chooses goes to openDocumentByPath.
        std::function<void()> openPanel;
        // Opens the document at `path` (read on a worker; adoptOpenedDocument when it is taken).
        std::function<void(const QString& path)> openDocumentByPath;
        // An alert with the message of `messageKey`, `reason` (the system's words, may be
        // empty) under it and one "OK" button.
        std::function<void(const QString& messageKey, const QString& reason)> alert;
        // The question asked before a save in place when the document's name at `document`
        // leads to another file than the one it was opened from or last saved to: to the file
        // at `found` (`fileThere`), or to none, which a save would make at `found`. Window-modal;
        // `answer` is called once when it ends.
        std::function<void(const QString& document, const QString& found, bool fileThere,
                           std::function<void(OtherFileAnswer)> answer)>
            otherFilePrompt;
        // "OpenDocumentFailedTitle" with "OpenDocumentFailedMsg" and the model's reason as details.
        std::function<void(const QString& reason)> openFailedAlert;
        // The missing-media alert ("OpenDocumentSomeFilesLost" or "OpenDocumentAllFilesLost")
        // listing `files`; `answer` gets true for "Continue", false for "Cancel".
        std::function<void(const QString& messageKey, const QStringList& files, std::function<void(bool)> answer)>
            missingFilesAlert;
        // An empty project replaced the old one: the views follow it.
        std::function<void()> newDocumentCreated;
        // Closes the window (the document was left) when no quit waits.
        std::function<void()> closeWindow;
        // Answers a waiting quit request.
        std::function<void(bool terminate)> replyToApplicationShouldTerminate;
        std::function<void(const QString& title)> setWindowTitle;
    };

    ProjectDocument(CommonTimeline& timeline, Host host, DocumentSaver::Steps steps = DocumentSaver::systemSteps());

    // The four document actions of the menus and the tool bar.
    void clickNewDocument();
    void clickOpenDocument();
    void clickSaveDocument();
    void clickSaveAsDocument();
    // Opens `path` (the file manager, Open Recent) after the prompt.
    void openDocumentWithPath(const QString& path);
    // The window's close box: true when it may close now; otherwise the prompt decides.
    bool windowShouldClose();
    // A quit asked for while the document is edited: the close road, answered through
    // replyToApplicationShouldTerminate.
    void setQuitAppAfterSaveProject(bool quitting) { _quitAppAfterSaveProject = quitting; }
    bool quitAppAfterSaveProject() const { return _quitAppAfterSaveProject; }

    // Writes the document to `path`, replacing the file the name leads to (DocumentSaver: a
    // document folder of an older release stays one); on success it becomes the document's
    // path, enters the recent list and the edited mark is cleared. On failure an alert with the
    // reason; nothing else changes. Should another file take the name's place during the save,
    // the user is asked as before a save in place (and this answers false).
    bool saveDocumentByPath(const QString& path);
    // Runs the pending action and returns it to None.
    void performActionAfterSave();
    // Replaces the project by an empty one of g_projectType, without a path.
    void createNewDocument();
    // What an open of a document ended with: `error` (empty on success), whether it `replaced`
    // the project and the `file` it read.
    struct OpenOutcome {
        QString error;
        bool replaced = false;
        FileIdentity file;
    };
    // The end of an open of `path` (openProjectOnWorker) with `outcome`: a failure alerts and
    // keeps the previous document (path, title, mark), or, when the failed open `replaced` the
    // project (by an empty one), leaves an untitled new document, so that no Save writes the
    // empty project over the old document; missing media ask first: "Continue" adopts the
    // document and writes it at once as it was opened (in place: only over the file that was
    // read, `file`), "Cancel" starts an empty project.
    void documentOpened(const QString& path, const OpenOutcome& outcome);
    // The opened document at `path`, read from `file`, becomes the document, enters the recent
    // list, unedited.
    void adoptOpenedDocument(const QString& path, const FileIdentity& file);

    void setEdited(bool edited) { _edited = edited; }
    bool isEdited() const { return _edited; }
    const QString& projectPath() const { return _projectPath; }
    PendingAction pendingAction() const { return _pending; }
    // "<document name> - <program name>" ("DefaultDocumentName" without a path).
    QString windowTitle() const;
    void updateWindowTitle();

private:
    void saveDoucument(const QString& messageKey);
    void promptEnded(PromptAnswer answer);
    void saveDocumentWithoutWarning();
    // Save goes to Save As for a document never saved, and for one whose project file is
    // read-only, which a save does not replace.
    bool needsSaveAs() const;
    // Saves to the Save As panel's choice `path` (nothing when empty); `done` (may be empty)
    // gets whether it was saved.
    void saveAsChosen(const QString& path, const std::function<void(bool saved)>& done);
    // Saves to the document's path, replacing only the file it was opened from or last saved
    // to; `done` (may be empty) gets whether it was saved, once the user answered where asked.
    void saveInPlace(const std::function<void(bool saved)>& done);
    // Writes the document to `path`, replacing only `replacing` (nullopt: what the name leads
    // to); answers whether it was saved now, and tells `done` (may be empty) once saved or not.
    bool writeDocument(const QString& path, const std::optional<FileIdentity>& replacing,
                       const std::function<void(bool saved)>& done);
    // The document's name at `path` leads to `found` (at `foundPath`): the user decides.
    void askAboutOtherFile(const QString& path, const FileIdentity& found, const QString& foundPath,
                           const std::function<void(bool saved)>& done);
    // The end of a save the save prompt asked for: the pending action runs or is dropped.
    void promptedSaveEnded(bool saved);
    // The pending action is dropped; a waiting quit is answered no.
    void dropPendingAction();

    CommonTimeline& _timeline;
    Host _host;
    DocumentSaver::Steps _steps;
    QString _projectPath;
    // The file the document was opened from or last saved to.
    FileIdentity _projectFile;
    QString _willOpenProjectPath;
    PendingAction _pending = PendingAction::None;
    bool _edited = false;
    bool _quitAppAfterSaveProject = false;
};
