// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

// The Save As and open panels of project documents: the platform's file dialog (through the
// XDG desktop portal where one runs), or Qt's own where the platform has none (and in the
// tests, which set Qt::AA_DontUseNativeDialogs). A document is one file "Name.dvproj"; a
// document folder of an older release is chosen like a file: in Qt's dialog entering it
// chooses it (open) or selects its name (Save As), in a platform dialog its project file
// stands for it (the open panel's filter shows it; the open panel also offers every file, and
// the opening refuses one that is no project with the reason). Saving over an existing document asks
// first: the platform's dialog asks itself, Qt's through replacePrompt() ("Replace" or
// "Cancel").
//
// There is no Q_OBJECT here on purpose: Qt shows its own dialog in place of the platform's
// for a subclass with a meta-object of its own.
class DocumentPanel : public QFileDialog {
public:
    enum class Kind { SaveAs, Open };

    // Where a panel starts: in `folder`, with `name` in its name field.
    struct Start {
        QString folder;
        QString name;
    };

    // A panel of `kind` that starts at `start`.
    DocumentPanel(Kind kind, const Start& start, QWidget* parent = nullptr);

    // The chosen document, with the document extension; empty before the panel was accepted.
    const QString& documentPath() const { return _documentPath; }
    // The question Qt's dialog asks before an existing document is replaced, while it is on
    // screen.
    QMessageBox* replacePrompt() const { return _replacePrompt; }
    // The document that `path` chosen in a file dialog stands for: the document folder of an
    // older release for its project file, else `path`.
    static QString documentOf(const QString& path);

    void accept() override;

private:
    static bool isDocumentFolder(const QString& path);
    // Whether Qt's own dialog is on screen (a platform dialog makes none of its widgets).
    bool usesQtDialog() const;
    // The entry the name field names (the list's selection when it is empty).
    QString typedEntry() const;
    // The name field's choice as a document path: a save gets the extension when it lacks it.
    QString typedPath() const;
    void folderEntered(const QString& folder);
    void acceptInQtDialog();
    void askToReplace(const QString& path);
    void choose(const QString& path);

    Kind _kind;
    QString _documentPath;
    QPointer<QMessageBox> _replacePrompt;
};
