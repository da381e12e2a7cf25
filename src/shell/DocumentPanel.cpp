// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DocumentPanel.h"

#include "dialogs/FilePanelLayout.h"
#include "model/core/SystemHelpers.h"
#include "model/project/ProjectFile.h"
#include "platform/Bundle.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QLineEdit>
#include <QPushButton>

DocumentPanel::DocumentPanel(Kind kind, const Start& start, QWidget* parent) : QFileDialog(parent), _kind(kind)
{
    const QString extension = documentExtensions();
    const QString patterns = kind == Kind::SaveAs
                                 ? QStringLiteral("*.%1").arg(extension)
                                 : QStringLiteral("*.%1 %2").arg(extension, ProjectFile::kDocumentFileName);
    const QString projects = QStringLiteral("%1 (%2)").arg(documentTypeName(), patterns);
    if (kind == Kind::SaveAs) {
        setNameFilter(projects);
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        setDefaultSuffix(extension);
    } else {
        // Any file may be tried: one that is no project is refused with the reason.
        setNameFilters({projects, platform::LocalizedString(QStringLiteral("All files")) + QStringLiteral(" (*)")});
        const QString open = platform::LocalizedString(QStringLiteral("Open"));
        setAcceptMode(QFileDialog::AcceptOpen);
        setFileMode(QFileDialog::ExistingFile);
        setWindowTitle(open);
        setLabelText(QFileDialog::Accept, open);
    }
    FilePanelLayout::apply(*this);
    setDirectory(start.folder);
    if (!start.name.isEmpty())
        selectFile(start.name);
    connect(this, &QFileDialog::directoryEntered, this, &DocumentPanel::folderEntered);
}

bool DocumentPanel::isDocumentFolder(const QString& path)
{
    const QFileInfo entry(path);
    return entry.isDir() && entry.suffix().compare(documentExtensions(), Qt::CaseInsensitive) == 0;
}

QString DocumentPanel::documentOf(const QString& path)
{
    const QFileInfo entry(path);
    if (entry.fileName() == ProjectFile::kDocumentFileName && isDocumentFolder(entry.absolutePath()))
        return entry.absolutePath();
    return path;
}

bool DocumentPanel::usesQtDialog() const
{
    return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) != nullptr;
}

// The name field names one entry: a path of its own, or a name in the folder shown. (The
// dialog's selection can hold every folder a typed path passes through, the typed path last;
// of a path typed into another folder, Qt's completer can leave only the name in the field.)
QString DocumentPanel::typedEntry() const
{
    const auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString text = field ? field->text().trimmed() : QString();
    const QStringList selected = selectedFiles();
    if (text.isEmpty())
        return selected.value(0);
    const QFileInfo typed(QDir::cleanPath(QDir(directory()).absoluteFilePath(text)));
    const QFileInfo last(selected.value(selected.size() - 1));
    if (!typed.exists() && last.exists() && last.fileName() == typed.fileName())
        return last.absoluteFilePath();
    return typed.absoluteFilePath();
}

QString DocumentPanel::typedPath() const
{
    QString path = typedEntry();
    if (path.isEmpty() || _kind == Kind::Open)
        return path;
    const QString suffix = QLatin1Char('.') + documentExtensions();
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    return path;
}

// A document folder of an older release, which Qt's dialog would enter, is chosen instead.
void DocumentPanel::folderEntered(const QString& folder)
{
    if (!isDocumentFolder(folder) || !usesQtDialog())
        return;
    const QFileInfo document(folder);
    setDirectory(document.absolutePath());
    selectFile(document.fileName());
    if (_kind == Kind::Open)
        choose(document.absoluteFilePath());
}

// A platform dialog has already asked before replacing and hands over a path with the
// document extension (QFileDialog adds the default suffix).
void DocumentPanel::accept()
{
    if (usesQtDialog()) {
        acceptInQtDialog();
        return;
    }
    const QString chosen = selectedFiles().value(0);
    if (!chosen.isEmpty())
        choose(documentOf(chosen));
}

void DocumentPanel::acceptInQtDialog()
{
    const QString typed = typedEntry();
    if (typed.isEmpty() || (QFileInfo(typed).isDir() && !isDocumentFolder(typed))) {
        QFileDialog::accept();  // a folder: the dialog enters it
        return;
    }
    const QString path = typedPath();
    const QFileInfo entry(path);
    if (_kind == Kind::Open) {
        if (isDocumentFolder(path) || entry.isFile())
            choose(documentOf(entry.absoluteFilePath()));
        return;
    }
    if (entry.exists())
        askToReplace(entry.absoluteFilePath());
    else
        choose(entry.absoluteFilePath());
}

void DocumentPanel::askToReplace(const QString& path)
{
    if (_replacePrompt)
        return;
    auto* prompt = new QMessageBox(
        QMessageBox::Warning, windowTitle(),
        platform::LocalizedString(QStringLiteral("DocumentExistsReplace")).arg(QFileInfo(path).completeBaseName()),
        QMessageBox::NoButton, this);
    prompt->setInformativeText(platform::LocalizedString(QStringLiteral("DocumentReplaceInformative")));
    QPushButton* replace =
        prompt->addButton(platform::LocalizedString(QStringLiteral("Replace")), QMessageBox::DestructiveRole);
    QPushButton* cancel =
        prompt->addButton(platform::LocalizedString(QStringLiteral("Cancel")), QMessageBox::RejectRole);
    prompt->setDefaultButton(cancel);
    prompt->setEscapeButton(cancel);
    prompt->setWindowModality(Qt::WindowModal);
    connect(prompt, &QDialog::finished, this, [this, prompt, replace, path] {
        const bool replaced = prompt->clickedButton() == replace;
        _replacePrompt.clear();
        prompt->deleteLater();
        if (replaced)
            choose(path);
    });
    _replacePrompt = prompt;
    prompt->open();
}

void DocumentPanel::choose(const QString& path)
{
    _documentPath = QDir::cleanPath(path);
    QDialog::accept();  // NOLINT(bugprone-parent-virtual-call): chosen; QFileDialog::accept would check again
}
