// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ProjectDocument.h"

#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/project/CommonTimeline.h"
#include "platform/Bundle.h"
#include "platform/UserDefaults.h"
#include "shell/RecentProjects.h"

#include <QFileInfo>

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
    if (!_edited)
        return true;
    _pending = PendingAction::Close;
    saveDoucument(QStringLiteral("SaveDocumentBeforeQuit"));
    return false;
}

void ProjectDocument::clickSaveDocument()
{
    if (needsSaveAs())
        clickSaveAsDocument();
    else
        saveDocumentByPath(_projectPath);
}

void ProjectDocument::clickSaveAsDocument()
{
    _host.saveAsPanel([this](const QString& path) { saveAsChosen(path, false); });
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
    return _projectPath.isEmpty() || DocumentSaver::isReadOnly(_projectPath);
}

void ProjectDocument::saveDocumentWithoutWarning()
{
    if (needsSaveAs()) {
        _host.saveAsPanel([this](const QString& path) { saveAsChosen(path, true); });
        return;
    }
    if (saveDocumentByPath(_projectPath))
        performActionAfterSave();
    else
        dropPendingAction();
}

void ProjectDocument::saveAsChosen(const QString& path, bool thenRunPending)
{
    if (path.isEmpty()) {
        if (thenRunPending)
            dropPendingAction();
        return;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!_steps.writable(folder)) {
        _host.alert(DocumentSaver::messageKey(DocumentSaver::Result::NotWritable), {});
        if (thenRunPending)
            dropPendingAction();
        return;
    }
    const bool saved = saveDocumentByPath(path);
    g_dicPreferences.insert(LastProjectSaveFolderKey, folder);
    platform::UserDefaults::standardUserDefaults().setObject(folder, LastProjectSaveFolderKey);
    if (thenRunPending)
        saved ? performActionAfterSave() : dropPendingAction();
}

bool ProjectDocument::saveDocumentByPath(const QString& path)
{
    DocumentSaver saver(_timeline, _steps);
    const DocumentSaver::Result result = saver.save(path);
    if (result != DocumentSaver::Result::Saved) {
        _host.alert(DocumentSaver::messageKey(result), saver.reason());
        return false;
    }
    _projectPath = path;
    RecentProjects::addPathToRecently(path);
    _edited = false;
    updateWindowTitle();
    return true;
}

void ProjectDocument::performActionAfterSave()
{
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
    if (std::exchange(_pending, PendingAction::None) == PendingAction::Close && _quitAppAfterSaveProject) {
        _quitAppAfterSaveProject = false;
        _host.replyToApplicationShouldTerminate(false);
    }
}

void ProjectDocument::createNewDocument()
{
    _timeline.clearTimeline(g_projectType);
    _projectPath.clear();
    _edited = false;
    updateWindowTitle();
    _host.newDocumentCreated();
}

void ProjectDocument::documentOpened(const QString& path, const QString& error, bool replaced)
{
    if (!error.isEmpty()) {
        if (replaced)
            createNewDocument();
        _host.openFailedAlert(error);
        return;
    }
    const QStringList missing = _timeline.missFiles();
    if (missing.isEmpty()) {
        adoptOpenedDocument(path);
        return;
    }
    const QString key = _timeline.timelineLength() > 0 ? QStringLiteral("OpenDocumentSomeFilesLost")
                                                       : QStringLiteral("OpenDocumentAllFilesLost");
    _host.missingFilesAlert(key, missing, [this, path](bool continueOpening) {
        if (!continueOpening) {
            createNewDocument();
            return;
        }
        adoptOpenedDocument(path);
        if (!DocumentSaver::isReadOnly(path))  // a read-only project stays as it is
            saveDocumentByPath(path);
    });
}

void ProjectDocument::adoptOpenedDocument(const QString& path)
{
    _projectPath = path;
    RecentProjects::addPathToRecently(path);
    _edited = false;
    updateWindowTitle();
}

QString ProjectDocument::windowTitle() const
{
    const QString name = _projectPath.isEmpty() ? platform::LocalizedString(QStringLiteral("DefaultDocumentName"))
                                                : QFileInfo(_projectPath).completeBaseName();
    const QString program = platform::Bundle::mainBundle()
                                .objectForLocalizedInfoDictionaryKey(QStringLiteral("CFBundleDisplayName"))
                                .toString();
    return QStringLiteral("%1 - %2").arg(name, program);
}

void ProjectDocument::updateWindowTitle()
{
    _host.setWindowTitle(windowTitle());
}
