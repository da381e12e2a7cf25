// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ProjectDocument.h"

#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/project/CommonTimeline.h"
#include "platform/Bundle.h"
#include "platform/UserDefaults.h"
#include "shell/RecentProjects.h"

#include <QFileInfo>

// Guards the project against loss of unsaved changes: a request to create, open or close is parked
// in one pending slot, and the save prompt decides whether it runs. A successful save or a refusal
// to save ends in performActionAfterSave, a cancel or a failed save in dropPendingAction. Saves
// meet in writeDocument, which updates path, file identity, recent list and title together. Dialog
// answers come back through callbacks holding a plain this, so the object must outlive any open
// dialog.
ProjectDocument::ProjectDocument(CommonTimeline& timeline, Host host, DocumentSaver::Steps steps)
    : _timeline(timeline), _host(std::move(host)), _steps(std::move(steps))
{
}

void ProjectDocument::clickNewDocument()
{
    _pending = PendingAction::CreateNew;
    saveDoucument(QStringLiteral("SaveDocumentBeforeCreateNew"));
}

void ProjectDocument::clickOpenDocument()
{
    _pending = PendingAction::Open;
    // Clears a path left by an earlier openDocumentWithPath; performActionAfterSave shows the open
    // panel only when this is empty.
    _willOpenProjectPath.clear();
    saveDoucument(QStringLiteral("SaveDocumentBeforeOpenOld"));
}

void ProjectDocument::openDocumentWithPath(const QString& path)
{
    _pending = PendingAction::Open;
    _willOpenProjectPath = path;
    saveDoucument(QStringLiteral("SaveDocumentBeforeOpenOld"));
}

bool ProjectDocument::windowShouldClose()
{
    // With nothing to save the caller closes the window itself, so no action is parked.
    if (!_edited)
        return true;
    _pending = PendingAction::Close;
    saveDoucument(QStringLiteral("SaveDocumentBeforeQuit"));
    // Refuses this request only; if the prompt ends well, the Close action closes the window or
    // answers the quit later.
    return false;
}

void ProjectDocument::clickSaveDocument()
{
    if (needsSaveAs())
        clickSaveAsDocument();
    else
        saveInPlace({});
}

void ProjectDocument::clickSaveAsDocument()
{
    _host.saveAsPanel([this](const QString& path) { saveAsChosen(path, {}); });
}

void ProjectDocument::saveDoucument(const QString& messageKey)
{
    if (!_edited)
        performActionAfterSave();
    else
        _host.savePrompt(messageKey, [this](PromptAnswer answer) { promptEnded(answer); });
}

void ProjectDocument::promptEnded(PromptAnswer answer)
{
    switch (answer) {
    case PromptAnswer::Save: saveDocumentWithoutWarning(); break;
    case PromptAnswer::DontSave: performActionAfterSave(); break;
    case PromptAnswer::Cancel: dropPendingAction(); break;
    }
}

bool ProjectDocument::needsSaveAs() const
{
    // The path is tested first, so the read-only check never sees an empty one.
    return _projectPath.isEmpty() || DocumentSaver::isReadOnly(_projectPath);
}

void ProjectDocument::saveDocumentWithoutWarning()
{
    const auto ended = [this](bool saved) { promptedSaveEnded(saved); };
    if (needsSaveAs())
        _host.saveAsPanel([this, ended](const QString& path) { saveAsChosen(path, ended); });
    else
        saveInPlace(ended);
}

void ProjectDocument::promptedSaveEnded(bool saved)
{
    if (saved)
        performActionAfterSave();
    else
        dropPendingAction();
}

void ProjectDocument::saveAsChosen(const QString& path, const std::function<void(bool saved)>& done)
{
    // An empty path is a cancelled panel; reporting false lets a prompted save drop its pending
    // action.
    if (path.isEmpty()) {
        if (done)
            done(false);
        return;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!_steps.writable(folder)) {
        _host.alert(DocumentSaver::messageKey(DocumentSaver::Result::NotWritable), {});
        if (done)
            done(false);
        return;
    }
    // The folder is remembered before the write, so it stays remembered even when the write fails.
    g_dicPreferences.insert(LastProjectSaveFolderKey, folder);
    platform::UserDefaults::standardUserDefaults().setObject(folder, LastProjectSaveFolderKey);
    // With nullopt no particular file is expected under the name, unlike saveInPlace, which passes
    // the known identity.
    writeDocument(path, std::nullopt, done);
}

bool ProjectDocument::saveDocumentByPath(const QString& path)
{
    return writeDocument(path, std::nullopt, {});
}

void ProjectDocument::saveInPlace(const std::function<void(bool saved)>& done)
{
    writeDocument(_projectPath, _projectFile, done);
}

bool ProjectDocument::writeDocument(const QString& path, const std::optional<FileIdentity>& replacing,
                                    const std::function<void(bool saved)>& done)
{
    DocumentSaver saver(_timeline, _steps);
    const DocumentSaver::Result result = saver.save(path, replacing);
    // Not an outcome yet: done is handed on to the question and is called after the answer, so
    // false here means only "not saved so far".
    if (result == DocumentSaver::Result::OtherFile) {
        askAboutOtherFile(path, saver.found(), saver.foundPath(), done);
        return false;
    }
    const bool saved = result == DocumentSaver::Result::Saved;
    if (saved) {
        _projectPath = path;
        // The save may have produced a different file, so its identity is taken over for the next
        // save in place to compare with.
        _projectFile = saver.saved();
        RecentProjects::addPathToRecently(path);
        _edited = false;
        updateWindowTitle();
    } else {
        _host.alert(DocumentSaver::messageKey(result), saver.reason());
    }
    // Runs last because done may start the pending action: createNewDocument, for instance, clears
    // the path and title that were just set.
    if (done)
        done(saved);
    return saved;
}

void ProjectDocument::askAboutOtherFile(const QString& path, const FileIdentity& found, const QString& foundPath,
                                        const std::function<void(bool saved)>& done)
{
    // path, found and done are captured by value, since the answer may come after the caller's
    // references are gone.
    _host.otherFilePrompt(path, foundPath, found.exists, [this, path, found, done](OtherFileAnswer answer) {
        switch (answer) {
        case OtherFileAnswer::SaveAs:
            _host.saveAsPanel([this, done](const QString& chosen) { saveAsChosen(chosen, done); });
            break;
        // Passes the file the user agreed to replace, so if yet another one has taken the name by
        // now, the question is asked again.
        case OtherFileAnswer::Replace: writeDocument(path, found, done); break;
        case OtherFileAnswer::Cancel:
            if (done)
                done(false);
            break;
        }
    });
}

void ProjectDocument::performActionAfterSave()
{
    // The slot is emptied before the action runs, so a new request made from within a host call is
    // not wiped afterwards.
    const PendingAction action = std::exchange(_pending, PendingAction::None);
    switch (action) {
    case PendingAction::None: break;
    case PendingAction::Open:
        if (_willOpenProjectPath.isEmpty())
            _host.openPanel();
        else
            _host.openDocumentByPath(_willOpenProjectPath);
        break;
    case PendingAction::CreateNew: createNewDocument(); break;
    case PendingAction::Close:
        // The changes were saved or given up; with the mark cleared, a windowShouldClose during
        // closing returns true instead of prompting again.
        _edited = false;
        if (std::exchange(_quitAppAfterSaveProject, false))
            _host.replyToApplicationShouldTerminate(true);
        else
            _host.closeWindow();
        break;
    }
}

void ProjectDocument::dropPendingAction()
{
    // Only a dropped Close answers the quit; dropping a New or Open sends no reply.
    if (std::exchange(_pending, PendingAction::None) == PendingAction::Close && _quitAppAfterSaveProject) {
        _quitAppAfterSaveProject = false;
        _host.replyToApplicationShouldTerminate(false);
    }
}

void ProjectDocument::createNewDocument()
{
    _timeline.clearTimeline(g_projectType);
    _projectPath.clear();
    _projectFile = {};
    _edited = false;
    updateWindowTitle();
    _host.newDocumentCreated();
}

void ProjectDocument::documentOpened(const QString& path, const OpenOutcome& outcome)
{
    const FileIdentity& file = outcome.file;
    if (!outcome.error.isEmpty()) {
        if (outcome.replaced)
            createNewDocument();
        _host.openFailedAlert(outcome.error);
        return;
    }
    const QStringList missing = _timeline.missFiles();
    if (missing.isEmpty()) {
        adoptOpenedDocument(path, file);
        return;
    }
    // A timeline with some length left means part of the media was found; length 0 with files
    // missing selects the "all lost" message.
    const QString key = _timeline.timelineLength() > 0 ? QStringLiteral("OpenDocumentSomeFilesLost")
                                                       : QStringLiteral("OpenDocumentAllFilesLost");
    _host.missingFilesAlert(key, missing, [this, path, file](bool continueOpening) {
        if (!continueOpening) {
            createNewDocument();
            return;
        }
        // Must precede the save, because saveInPlace takes its target and expected file from the
        // members set here.
        adoptOpenedDocument(path, file);
        if (!DocumentSaver::isReadOnly(path))  // a read-only project stays as it is
            saveInPlace({});
    });
}

void ProjectDocument::adoptOpenedDocument(const QString& path, const FileIdentity& file)
{
    _projectPath = path;
    _projectFile = file;
    RecentProjects::addPathToRecently(path);
    _edited = false;
    updateWindowTitle();
}

QString ProjectDocument::windowTitle() const
{
    // completeBaseName cuts only the last suffix: "/films/trip.v2.abc" gives "trip.v2".
    const QString name = _projectPath.isEmpty() ? platform::LocalizedString(QStringLiteral("DefaultDocumentName"))
                                                : QFileInfo(_projectPath).completeBaseName();
    const QString program = platform::Bundle::mainBundle()
                                .objectForLocalizedInfoDictionaryKey(QStringLiteral("CFBundleDisplayName"))
                                .toString();
    // Both texts go in with one arg call, so a document named "50%2" keeps its "%2" instead of
    // having the program name put there.
    return QStringLiteral("%1 - %2").arg(name, program);
}

void ProjectDocument::updateWindowTitle()
{
    _host.setWindowTitle(windowTitle());
}
