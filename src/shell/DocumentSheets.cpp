// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DocumentSheets.h"

#include "dialogs/ImportProjectWndController.h"
#include "dialogs/InfoAlertController.h"
#include "dialogs/OpenPanel.h"
#include "dialogs/WindowSheet.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "platform/Bundle.h"
#include "shell/DocumentPanel.h"
#include "shell/ProjectOpener.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace {

// A sheet that ended is no longer on screen; it goes once its answer has been read.
template <typename Sheet>
void forget(QPointer<Sheet>& shown, Sheet* ended)
{
    // A newer sheet may already have taken this pointer; the end of the older one must not clear
    // it.
    if (shown == ended)
        shown.clear();
    // Deletion waits for the event loop, because this runs inside the sheet's own finished signal
    // and callers still read from the sheet afterwards.
    ended->deleteLater();
}

using platform::localized;

}  // namespace

// host() runs while this object is still being built, so it may only store callbacks that capture
// `this`, not use members that may not exist yet.
DocumentSheets::DocumentSheets(QWidget* window, CommonTimeline& timeline, WindowSteps steps, QObject* parent)
    : QObject(parent), _window(window), _timeline(timeline), _steps(std::move(steps)), _document(timeline, host()),
      _importSheet(new ImportProjectWndController(window))
{
}

// The document asks its questions through these callbacks and does not wait: each sheet is shown
// window-modal, the call returns, and the answer arrives later through the function handed in,
// from the sheet's finished signal.
ProjectDocument::Host DocumentSheets::host()
{
    ProjectDocument::Host host;
    host.savePrompt = [this](const QString& key, std::function<void(ProjectDocument::PromptAnswer)> answer) {
        showSavePrompt(key, std::move(answer));
    };
    host.saveAsPanel = [this](std::function<void(const QString&)> chosen) {
        // The name goes in without its last suffix: "Trip.v2.dvproj" is offered as "Trip.v2". The
        // panel supplies the extension.
        const QString name = _document.projectPath().isEmpty() ? localized("DefaultDocumentName")
                                                               : QFileInfo(_document.projectPath()).completeBaseName();
        showPanel(new DocumentPanel(DocumentPanel::Kind::SaveAs, {saveAsFolder(), name}, _window), std::move(chosen));
    };
    // Nothing is handed back here; a chosen path goes straight on to openDocumentByPath.
    host.openPanel = [this] { openDocument(); };
    host.openDocumentByPath = [this](const QString& path) { openDocumentByPath(path); };
    host.alert = [this](const QString& key, const QString& reason) {
        showAlert(platform::LocalizedString(key), reason, {}, {}, localized("OK"), {});
    };
    host.otherFilePrompt = [this](const QString& document, const QString& found, bool fileThere,
                                  std::function<void(ProjectDocument::OtherFileAnswer)> answer) {
        showOtherFilePrompt(document, found, fileThere, std::move(answer));
    };
    // The model's reason says what happened (missing, empty, not a project, damaged, newer).
    host.openFailedAlert = [this](const QString& reason) {
        showAlert(localized("OpenDocumentFailedTitle"), reason, {}, {}, localized("OK"), {});
    };
    host.missingFilesAlert = [this](const QString& key, const QStringList& files, std::function<void(bool)> answer) {
        // The files are listed one per line as the alert's details. Only the default button
        // continues; every other way of ending the alert answers false.
        showAlert(platform::LocalizedString(key), {}, files.join(QLatin1Char('\n')), localized("SourceLostShowDetail"),
                  localized("Continue"), localized("Cancel"),
                  [answer = std::move(answer)](int code) { answer(code == InfoAlertController::DefaultReturn); });
    };
    host.newDocumentCreated = [this] { _steps.documentReplaced(); };
    host.closeWindow = [this] { _steps.closeWindow(); };
    host.replyToApplicationShouldTerminate = [this](bool terminate) {
        _steps.replyToApplicationShouldTerminate(terminate);
    };
    host.setWindowTitle = [this](const QString& title) { setWindowTitle(title); };
    return host;
}

QString DocumentSheets::saveAsFolder()
{
    QString last = g_dicPreferences.value(LastProjectSaveFolderKey).toString();
    // The remembered folder may have been deleted or unmounted since, so it is used only while it
    // exists.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    QString movies = MoviesProductFolder();
    // Makes missing parent folders too, and does nothing when the folder is already there.
    QDir().mkpath(movies);
    return movies;
}

QString DocumentSheets::openFolder(const QString& projectPath)
{
    // For a document that is itself a folder this gives the folder around it: "/Films/Trip.dvproj"
    // starts the panel in "/Films", with the document beside its neighbours.
    QString current = projectPath.isEmpty() ? QString() : QFileInfo(projectPath).absolutePath();
    if (!current.isEmpty() && QFileInfo(current).isDir())
        return current;
    return OpenPanel::startingFolder(MoviesProductFolder());
}

void DocumentSheets::openDocument()
{
    const QString current = _document.projectPath();
    auto* panel = new DocumentPanel(
        DocumentPanel::Kind::Open, {openFolder(current), current.isEmpty() ? QString() : QFileInfo(current).fileName()},
        _window);
    showPanel(panel, [this](const QString& path) {
        // A cancelled panel reports an empty path, and the current document then stays as it is.
        if (!path.isEmpty())
            openDocumentByPath(path);
    });
}

void DocumentSheets::openDocumentByPath(const QString& path)
{
    // A request that arrives while another opening runs is dropped, not queued.
    if (_opening)
        return;
    // Set before the steps below, so that a request they set off is turned away as well.
    _opening = true;
    _steps.willOpen();
    _importSheet->beginSheetForWindow(_window);
    openProjectOnWorker(_timeline, path, this,
                        [this, path](const QString& error, bool replaced, const FileIdentity& file) {
                            // The flag and the import sheet go before documentOpened is told,
                            // since it may show an alert or ask for another opening, which a flag
                            // still set would refuse.
                            _opening = false;
                            _importSheet->endSheet();
                            // Called after a failed opening too; documentOpened learns from
                            // `error` and `replaced` what really happened.
                            _steps.documentReplaced();
                            WriteLog(QStringLiteral("project did opened:%1").arg(path));
                            _document.documentOpened(path, {error, replaced, file});
                        });
}

void DocumentSheets::showSavePrompt(const QString& messageKey,
                                    std::function<void(ProjectDocument::PromptAnswer)> answer)
{
    // Kept in a member rather than in the handler, so that a later request can take over a
    // question already on screen. The newest answer function wins, and the earlier one is not
    // called.
    _savePromptAnswer = std::move(answer);
    // A request made while the question waits (a project a later start hands over, a quit
    // from outside) asks through the waiting question rather than a second one, which would
    // stay behind, window-modal, once the first is answered.
    if (_savePrompt && _savePrompt->isVisible()) {
        _savePrompt->setText(platform::LocalizedString(messageKey));
        WindowSheet::bringToFront(_window);
        return;
    }
    auto* prompt = new QMessageBox(_window);
    prompt->setIcon(QMessageBox::Warning);
    prompt->setText(platform::LocalizedString(messageKey));
    prompt->setInformativeText(localized("DocumentContentWillLost"));
    QPushButton* save = prompt->addButton(localized("Save"), QMessageBox::AcceptRole);
    QPushButton* dontSave = prompt->addButton(localized("Don't Save"), QMessageBox::DestructiveRole);
    QPushButton* cancel = prompt->addButton(localized("Cancel"), QMessageBox::RejectRole);
    // Return saves and Escape cancels, so neither key discards changes.
    prompt->setDefaultButton(save);
    prompt->setEscapeButton(cancel);
    connect(prompt, &QDialog::finished, this, [this, prompt, save, dontSave] {
        const QAbstractButton* clicked = prompt->clickedButton();
        // The pointer is cleared before the answer is given, so an answer that leads to a new
        // question builds a new box instead of reusing the ended one.
        forget(_savePrompt, prompt);
        // The member is emptied before the call: the answer may store a new function there by
        // asking again, and clearing afterwards would lose it. Anything but the two named buttons
        // counts as Cancel.
        std::exchange(_savePromptAnswer, {})(clicked == save       ? ProjectDocument::PromptAnswer::Save
                                             : clicked == dontSave ? ProjectDocument::PromptAnswer::DontSave
                                                                   : ProjectDocument::PromptAnswer::Cancel);
    });
    _savePrompt = prompt;
    prompt->adjustSize();
    WindowSheet::beginSheet(prompt, _window);
}

// Nothing is replaced unless asked for: "Save As..." is the default button.
void DocumentSheets::showOtherFilePrompt(const QString& document, const QString& found, bool fileThere,
                                         std::function<void(ProjectDocument::OtherFileAnswer)> answer)
{
    using Answer = ProjectDocument::OtherFileAnswer;
    auto* prompt = new QMessageBox(_window);
    prompt->setIcon(QMessageBox::Warning);
    // Both paths are filled in by one call, so a "%2" that happens to be part of the document's
    // name is left as text and not replaced by the found path.
    prompt->setText(localized(fileThere ? "SaveDocumentOtherFileMsg" : "SaveDocumentNoFileMsg").arg(document, found));
    prompt->setInformativeText(
        localized(fileThere ? "SaveDocumentOtherFileInformative" : "SaveDocumentNoFileInformative"));
    QPushButton* saveAs = prompt->addButton(localized("Save As..."), QMessageBox::AcceptRole);
    // The label changes with the situation but the answer does not: "Save" where no file is left
    // also reports Answer::Replace.
    QPushButton* replace = prompt->addButton(localized(fileThere ? "Replace" : "Save"), QMessageBox::DestructiveRole);
    QPushButton* cancel = prompt->addButton(localized("Cancel"), QMessageBox::RejectRole);
    prompt->setDefaultButton(saveAs);
    prompt->setEscapeButton(cancel);
    // Each prompt carries its own answer function here, unlike the save prompt, whose waiting
    // question can be taken over.
    connect(prompt, &QDialog::finished, this, [this, prompt, saveAs, replace, answer = std::move(answer)] {
        const QAbstractButton* clicked = prompt->clickedButton();
        forget(_otherFilePrompt, prompt);
        answer(clicked == saveAs ? Answer::SaveAs : clicked == replace ? Answer::Replace : Answer::Cancel);
    });
    _otherFilePrompt = prompt;
    prompt->adjustSize();
    WindowSheet::beginSheet(prompt, _window);
}

void DocumentSheets::showPanel(DocumentPanel* panel, std::function<void(const QString& path)> chosen)
{
    connect(panel, &QDialog::finished, this, [this, panel, chosen = std::move(chosen)](int result) {
        forget(_panel, panel);
        // Called on cancel as well, with an empty path, so whoever asked is not left waiting. The
        // panel is only marked for deletion, so its path can still be read.
        chosen(result == QDialog::Accepted ? panel->documentPath() : QString());
    });
    _panel = panel;
    WindowSheet::beginSheet(panel, _window);
}

void DocumentSheets::showAlert(const QString& message, const QString& informative, const QString& details,
                               const QString& detailButton, const QString& defaultButton,
                               const QString& alternateButton, std::function<void(int)> answer)
{
    auto* alert = new InfoAlertController(_window);
    alert->setAlertPanelMessage({.message = message,
                                 .informative = informative,
                                 .details = details,
                                 .detailsButton = detailButton,
                                 .defaultButton = defaultButton,
                                 .alternateButton = alternateButton});
    connect(alert, &QDialog::finished, this, [this, alert, answer = std::move(answer)](int code) {
        // Comes before the answer, which may put up another alert in the same pointer.
        forget(_alert, alert);
        // Alerts that only inform pass no function, and calling an empty std::function would
        // throw.
        if (answer)
            answer(code);
    });
    _alert = alert;
    alert->beginSheetForWindow(_window);
}

void DocumentSheets::setWindowTitle(const QString& title)
{
    // Qt puts its mark for unsaved changes where "[*]" stands: "Trip[*]" can show as "Trip*" while
    // edited and as "Trip" otherwise. The title is set first because setWindowModified relies on
    // that placeholder.
    _window->setWindowTitle(title + QStringLiteral("[*]"));
    _window->setWindowModified(_document.isEdited());
}
