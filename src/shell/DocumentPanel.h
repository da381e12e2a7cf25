#pragma once

#include <QFileDialog>
#include <QPointer>

class QMessageBox;

// The Save As and open panels of project documents: a non-native file dialog in which a
// project document (a folder named with the document extension) is chosen like a file. In the
// open panel, entering a document opens it; in the Save As panel, entering one selects its
// name, and saving over an existing document asks first ("Replace" or "Cancel").
class DocumentPanel : public QFileDialog {
    Q_OBJECT
public:
    enum class Kind { SaveAs, Open };

    // A panel of `kind` in `folder` with `name` in its name field.
    DocumentPanel(Kind kind, const QString& folder, const QString& name, QWidget* parent = nullptr);

    // The chosen document, with the document extension; empty before the panel was accepted.
    const QString& documentPath() const { return _documentPath; }
    // The question asked before an existing document is replaced, while it is on screen.
    QMessageBox* replacePrompt() const { return _replacePrompt; }

    void accept() override;

private:
    static bool isDocument(const QString& path);
    // The entry the name field names (the list's selection when it is empty).
    QString typedEntry() const;
    // The name field's choice as a document path: a save gets the extension when it lacks it.
    QString typedPath() const;
    void folderEntered(const QString& folder);
    void askToReplace(const QString& path);
    void choose(const QString& path);

    Kind _kind;
    QString _documentPath;
    QPointer<QMessageBox> _replacePrompt;
};
