#include "shell/DocumentPanel.h"

#include "model/core/SystemHelpers.h"
#include "platform/Bundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QLineEdit>
#include <QPushButton>

DocumentPanel::DocumentPanel(Kind kind, const QString& folder, const QString& name, QWidget* parent)
    : QFileDialog(parent), _kind(kind)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::DontConfirmOverwrite);  // asked here, for documents too
    const QString extension = documentExtensions();
    setNameFilter(QStringLiteral("%1 (*.%2)").arg(QCoreApplication::applicationName(), extension));
    if (kind == Kind::SaveAs) {
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        setDefaultSuffix(extension);
    } else {
        const QString open = platform::LocalizedString(QStringLiteral("Open"));
        setAcceptMode(QFileDialog::AcceptOpen);
        setFileMode(QFileDialog::ExistingFile);
        setWindowTitle(open);
        setLabelText(QFileDialog::Accept, open);
    }
    setDirectory(folder);
    if (!name.isEmpty())
        selectFile(name);
    connect(this, &QFileDialog::directoryEntered, this, &DocumentPanel::folderEntered);
}

bool DocumentPanel::isDocument(const QString& path)
{
    const QFileInfo entry(path);
    return entry.isDir() && entry.suffix().compare(documentExtensions(), Qt::CaseInsensitive) == 0;
}

// The name field names one entry: a path of its own, or a name in the folder shown. (The
// dialog's selection can hold every folder a typed path passes through.)
QString DocumentPanel::typedEntry() const
{
    const auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString text = field ? field->text().trimmed() : QString();
    if (text.isEmpty())
        return selectedFiles().value(0);
    return QDir::cleanPath(QDir(directory()).absoluteFilePath(text));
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

// A document is a folder, which the dialog would enter: it is chosen instead.
void DocumentPanel::folderEntered(const QString& folder)
{
    if (!isDocument(folder))
        return;
    const QFileInfo document(folder);
    setDirectory(document.absolutePath());
    selectFile(document.fileName());
    if (_kind == Kind::Open)
        choose(document.absoluteFilePath());
}

void DocumentPanel::accept()
{
    const QString typed = typedEntry();
    if (typed.isEmpty() || (QFileInfo(typed).isDir() && !isDocument(typed))) {
        QFileDialog::accept();  // a folder: the dialog enters it
        return;
    }
    const QString path = typedPath();
    const QFileInfo entry(path);
    if (_kind == Kind::Open) {
        if (isDocument(path) || entry.isFile())
            choose(entry.absoluteFilePath());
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
    auto* prompt = new QMessageBox(QMessageBox::Warning, windowTitle(),
                                   platform::LocalizedString(QStringLiteral("DocumentExistsReplace"))
                                       .arg(QFileInfo(path).completeBaseName()),
                                   QMessageBox::NoButton, this);
    prompt->setInformativeText(platform::LocalizedString(QStringLiteral("DocumentReplaceInformative")));
    QPushButton* replace =
        prompt->addButton(platform::LocalizedString(QStringLiteral("Replace")), QMessageBox::DestructiveRole);
    QPushButton* cancel = prompt->addButton(platform::LocalizedString(QStringLiteral("Cancel")), QMessageBox::RejectRole);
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
    QDialog::accept();
}
