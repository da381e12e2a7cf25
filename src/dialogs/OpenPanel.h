#pragma once

#include <QFileDialog>
#include <QStringList>

#include <functional>

class FileShowFilter;
class QComboBox;
class QPushButton;

// An open panel with a file-type pop-up under the file list. The caller gives filter titles,
// each a name followed by its extension patterns ("Movies *.mov;*.mp4"; "*.*" alone means
// every file), and the list shows folders and the files whose extension the chosen title
// names. Callers end their list with an all-files title ("All Files *.*").
class OpenPanel : public QFileDialog {
    Q_OBJECT
public:
    // A new panel that deletes itself once it has closed (later, on the event loop, so its
    // results can still be read when runModalForDirectory() returns or `didEnd` runs).
    static OpenPanel* openPanel(QWidget* parent = nullptr);
    // A panel choosing one existing file, owned by the caller.
    explicit OpenPanel(QWidget* parent = nullptr);

    // Shows the panel modally in `folder` with `file` selected; non-empty `types` fill the
    // pop-up (the first chosen) and show it. QDialog::Accepted when the user opened a file.
    int runModalForDirectory(const QString& folder, const QString& file, const QStringList& types);
    // The same as a sheet over `window` (modal to that window only); `didEnd` gets the panel
    // and the result when it closes.
    void beginSheetForDirectory(const QString& folder, const QString& file, const QStringList& types,
                                QWidget* window, std::function<void(OpenPanel&, int)> didEnd);

    // Whether the list shows `entry`: folders always, everything while the pop-up is empty
    // or its title names no extensions, else the files whose extension (any case) it names.
    bool shouldShowFilename(const QFileInfo& entry) const;
    // The extensions a filter title names, lower case: the part from its first "*", without
    // "*.", split at ";". Empty (every file) for "*.*" or a title without "*".
    static QStringList extensionsOfTitle(const QString& title);

    // The accessory view under the file list (300 x 25) and its pop-up.
    QWidget* view() const { return _view; }
    QComboBox* popBtnFileTypes() const { return _popBtnFileTypes; }
    QPushButton* openButton() const;

    // Refuses a file the chosen filter hides (typed into the name field).
    void accept() override;

private:
    // The pop-up's choice: the list is rebuilt under the new filter, and Open is disabled
    // when the selection is a folder or a file the filter now hides (which is then no longer
    // selected).
    void clickPopBtnType();
    void setTypes(const QStringList& types);
    // The entries selected in the file list (the list and detail views share one selection).
    QList<QFileInfo> selectedEntries() const;
    // Clears the list's selection and the name field (after the filter hid what they held).
    void forgetSelection();
    // Puts the accessory view where the dialog's own type chooser was, which it hides.
    void placeAccessoryView();

    QWidget* _view = nullptr;
    QComboBox* _popBtnFileTypes = nullptr;
    FileShowFilter* _filter = nullptr;
};
