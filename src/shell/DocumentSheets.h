// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/InfoAlertController.h"
#include "shell/DocumentPanel.h"
#include "shell/ProjectDocument.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>

#include <functional>

class CommonTimeline;
class ImportProjectWndController;

// The project document of a window with its sheets: the save prompt ("Save" on Enter,
// "Don't Save", "Cancel" on Escape), the question asked when a document's name leads to
// another file ("Save As..." on Enter, "Replace", "Cancel" on Escape), the Save As and open
// panels, the alerts, and the
// import-project sheet shown while a document is read on a worker thread. Every sheet is
// window-modal and answers through a callback; what is on screen can be reached for tests.
// Main thread only.
class DocumentSheets : public QObject {
    Q_OBJECT
public:
    // What the window does around the document.
    struct WindowSteps {
        // An open starts: the preview lets go of the project.
        std::function<void()> willOpen;
        // A new or opened project replaced the old one (or an open ended): the views follow.
        std::function<void()> documentReplaced;
        // The document was left: the window closes.
        std::function<void()> closeWindow;
        // The answer to a waiting quit request.
        std::function<void(bool terminate)> replyToApplicationShouldTerminate;
    };

    DocumentSheets(QWidget* window, CommonTimeline& timeline, WindowSteps steps, QObject* parent = nullptr);

    ProjectDocument& document() { return _document; }
    // The open panel; the document it chooses is opened.
    void openDocument();
    // Reads the document at `path` on a worker behind the import-project sheet, then ends
    // the open (ProjectDocument::documentOpened). One open at a time.
    void openDocumentByPath(const QString& path);
    bool isOpening() const { return _opening; }

    // Where the panels start: the last folder saved into (else the product's folder under
    // Movies, made when missing); for an open, the current document's folder, else that
    // product folder, else the home folder.
    static QString saveAsFolder();
    static QString openFolder(const QString& projectPath);

    // What is on screen now, or null.
    QMessageBox* savePrompt() const { return _savePrompt; }
    QMessageBox* otherFilePrompt() const { return _otherFilePrompt; }
    DocumentPanel* panel() const { return _panel; }
    InfoAlertController* alert() const { return _alert; }
    ImportProjectWndController* importSheet() const { return _importSheet; }

private:
    ProjectDocument::Host host();
    void showSavePrompt(const QString& messageKey, std::function<void(ProjectDocument::PromptAnswer)> answer);
    void showOtherFilePrompt(const QString& document, const QString& found, bool fileThere,
                             std::function<void(ProjectDocument::OtherFileAnswer)> answer);
    void showPanel(DocumentPanel* panel, std::function<void(const QString& path)> chosen);
    // An information alert sheet; `answer` gets 1 for the default button, 0 otherwise.
    void showAlert(const QString& message, const QString& informative, const QString& details,
                   const QString& detailButton, const QString& defaultButton, const QString& alternateButton,
                   std::function<void(int)> answer = {});
    void setWindowTitle(const QString& title);

    QWidget* _window;
    CommonTimeline& _timeline;
    WindowSteps _steps;
    ProjectDocument _document;
    ImportProjectWndController* _importSheet;
    QPointer<QMessageBox> _savePrompt;
    // Where the waiting save prompt's answer goes: the newest request's.
    std::function<void(ProjectDocument::PromptAnswer)> _savePromptAnswer;
    QPointer<QMessageBox> _otherFilePrompt;
    QPointer<DocumentPanel> _panel;
    QPointer<InfoAlertController> _alert;
    bool _opening = false;
};
