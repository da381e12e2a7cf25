// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/PanelStart.h"

#include <QFileDialog>
#include <QStringList>

#include <functional>

class QPushButton;

// An open panel whose file types are named groups of extensions. The caller gives filter
// titles, each a name followed by its extension patterns ("Video files *.mov;*.mp4"; "*.*"
// alone means every file), which become the dialog's own file types ("Video files (*.mov
// *.mp4)"), the first one chosen. Callers end their list with an all-files title ("All files
// *.*"). The panel is the platform's file dialog (through the XDG desktop portal where one
// runs), or Qt's own where the platform has none (and in the tests, which set
// Qt::AA_DontUseNativeDialogs); Qt's shows folders and the files whose extension, in any case,
// the chosen type names. Whichever dialog it is, a file the chosen type does not name is not
// opened.
//
// There is no Q_OBJECT here on purpose: Qt shows its own dialog in place of the platform's
// for a subclass with a meta-object of its own.
class OpenPanel : public QFileDialog {
public:
    // A new panel that deletes itself once it has closed (later, on the event loop, so its
    // results can still be read when runModalForDirectory() returns or `didEnd` runs).
    static OpenPanel* openPanel(QWidget* parent = nullptr);
    // A panel choosing one existing file, owned by the caller.
    explicit OpenPanel(QWidget* parent = nullptr);

    // Shows the panel modally in the start's folder (the home folder when that is not an
    // existing folder) with its entry selected; non-empty `types` become its file types (the
    // first chosen). QDialog::Accepted when the user opened a file.
    int runModalForDirectory(const platform::PanelStart& start, const QStringList& types);
    // The same as a sheet over `window` (modal to that window only, WindowSheet); `didEnd` gets
    // the panel and the result when it closes.
    void beginSheetForDirectory(const platform::PanelStart& start, const QStringList& types, QWidget* window,
                                std::function<void(OpenPanel&, int)> didEnd);
    // `folder` when it is an existing folder, else the home folder.
    static QString startingFolder(const QString& folder);

    // Whether the chosen type lets `entry` be opened: folders always, everything while there
    // are no titles or the chosen one names no extensions, else the files whose extension
    // (any case) it names.
    bool shouldShowFilename(const QFileInfo& entry) const;
    // The extensions a filter title names, lower case: the part from its first "*", without
    // "*.", split at ";". Empty (every file) for "*.*" or a title without "*".
    static QStringList extensionsOfTitle(const QString& title);
    // The file type a title stands for: its name, then its patterns in parentheses
    // ("Video files (*.mov *.mp4)"; "(*)" for every file).
    static QString nameFilterOfTitle(const QString& title);

    // Qt's dialog's Open button; null in a platform dialog.
    QPushButton* openButton() const;

    // Refuses a file the chosen type does not name (typed into the name field, or given).
    void accept() override;

private:
    void prepare(const platform::PanelStart& start, const QStringList& types);
    // The title of the chosen file type; empty without titles.
    QString chosenTitle() const;
    // Another file type was chosen in Qt's dialog: Open is disabled when the selection is a
    // folder or a file the new type hides (which is then no longer selected).
    void typeChosen();
    void setTypes(const QStringList& types);
    // The entries selected in Qt's file list (the list and detail views share one selection).
    QList<QFileInfo> selectedEntries() const;
    // Clears the list's selection and the name field (after the type hid what they held).
    void forgetSelection();

    QStringList _titles;
};
