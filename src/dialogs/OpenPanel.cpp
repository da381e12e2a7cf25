// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/OpenPanel.h"

#include "dialogs/FilePanelLayout.h"
#include "dialogs/WindowSheet.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QtDebug>

// Lets the user pick one existing file whose extension the chosen file type allows. Modal and
// sheet use share one preparation, which turns titles into name filters and keeps both lists in
// the same order, so the selected filter leads back to its title and from there to its extensions.
// That one test runs when the type changes and again on acceptance. Where the child widgets of
// Qt's dialog are not found, the dialog is taken to be the platform's, and the test on acceptance
// is the one that counts.
OpenPanel* OpenPanel::openPanel(QWidget* parent)
{
    auto* panel = new OpenPanel(parent);
    connect(panel, &QDialog::finished, panel, &QObject::deleteLater);
    return panel;
}

OpenPanel::OpenPanel(QWidget* parent) : QFileDialog(parent)
{
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    FilePanelLayout::apply(*this);
    connect(this, &QFileDialog::filterSelected, this, &OpenPanel::typeChosen);
}

QString OpenPanel::startingFolder(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void OpenPanel::prepare(const platform::PanelStart& start, const QStringList& types)
{
    setTypes(types);
    setDirectory(startingFolder(start.folder));
    // Comes after setDirectory(), since selectFile() looks up a bare name in the dialog's current
    // directory.
    if (!start.selected.isEmpty())
        selectFile(start.selected);
}

int OpenPanel::runModalForDirectory(const platform::PanelStart& start, const QStringList& types)
{
    prepare(start, types);
    return exec();
}

void OpenPanel::beginSheetForDirectory(const platform::PanelStart& start, const QStringList& types, QWidget* window,
                                       std::function<void(OpenPanel&, int)> didEnd)
{
    prepare(start, types);
    // Connected before the panel is shown, so no early close is missed. The connection ends after
    // one result; otherwise a panel shown again would also call the callback of its previous run.
    connect(
        this, &QDialog::finished, this,
        [this, didEnd = std::move(didEnd)](int result) {
            if (didEnd)
                didEnd(*this, result);
        },
        Qt::SingleShotConnection);
    if (window) {
        // Passing the present flags keeps the panel a window of its own; setParent() without flags
        // would embed it in the parent. From here on the window owns the panel.
        setParent(window, windowFlags());
        WindowSheet::beginSheet(this, window);
        return;
    }
    setWindowModality(Qt::ApplicationModal);
    show();
}

void OpenPanel::setTypes(const QStringList& types)
{
    // An empty list leaves the titles and filters of an earlier call in place.
    if (types.isEmpty())
        return;
    _titles = types;
    QStringList filters;
    for (const QString& title : types)
        filters.append(nameFilterOfTitle(title));
    setNameFilters(filters);
    selectNameFilter(filters.constFirst());
}

QStringList OpenPanel::extensionsOfTitle(const QString& title)
{
    const qsizetype star = title.indexOf(QLatin1Char('*'));
    if (star < 0)
        return {};
    // For "Video files *.mov;*.mp4" the star is at 12, so this takes "*.mov;*.mp4"; removing "*."
    // leaves "mov;mp4", which splits into "mov" and "mp4".
    QString patterns = title.mid(star);
    if (patterns == QLatin1String("*.*"))
        return {};
    patterns.remove(QStringLiteral("*."));
    QStringList extensions;
    for (const QString& part : patterns.toLower().split(QLatin1Char(';'))) {
        if (!part.trimmed().isEmpty())
            extensions.append(part.trimmed());
    }
    return extensions;
}

QString OpenPanel::nameFilterOfTitle(const QString& title)
{
    const qsizetype star = title.indexOf(QLatin1Char('*'));
    QStringList patterns;
    for (const QString& extension : extensionsOfTitle(title))
        patterns.append(QStringLiteral("*.") + extension);
    // Without a star the index is -1, for which left() returns the whole title. Both values go
    // into one arg() call, so a "%2" inside a title is not taken for a placeholder.
    return QStringLiteral("%1 (%2)").arg(title.left(star).trimmed(),
                                         patterns.isEmpty() ? QStringLiteral("*") : patterns.join(QLatin1Char(' ')));
}

QString OpenPanel::chosenTitle() const
{
    // Filters and titles correspond by index. An unknown filter counts as the first title, and of
    // two equal filters the first is found.
    const qsizetype chosen = nameFilters().indexOf(selectedNameFilter());
    return _titles.value(chosen < 0 ? 0 : chosen);
}

bool OpenPanel::shouldShowFilename(const QFileInfo& entry) const
{
    if (entry.isDir() || _titles.isEmpty())
        return true;
    const QStringList extensions = extensionsOfTitle(chosenTitle());
    // suffix() is the part after the last dot: "Clip.MOV" gives "mov" here and matches a type
    // naming "mov".
    return extensions.isEmpty() || extensions.contains(entry.suffix().toLower());
}

QPushButton* OpenPanel::openButton() const
{
    auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    return buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
}

QList<QFileInfo> OpenPanel::selectedEntries() const
{
    QList<QFileInfo> entries;
    auto* list = findChild<QListView*>(QStringLiteral("listView"));
    if (!list || !list->selectionModel())
        return entries;
    // selectedRows() gives one index per entry, even when the selection spans several columns of
    // the detail view.
    for (const QModelIndex& row : list->selectionModel()->selectedRows())
        entries.append(QFileInfo(row.data(QFileSystemModel::FilePathRole).toString()));
    return entries;
}

void OpenPanel::typeChosen()
{
    QPushButton* open = openButton();
    if (!open)
        return;  // a platform dialog looks after its own selection
    const QList<QFileInfo> selected = selectedEntries();
    bool canOpen = !selected.isEmpty();
    for (const QFileInfo& entry : selected)
        canOpen = canOpen && !entry.isDir() && shouldShowFilename(entry);
    if (!canOpen)
        forgetSelection();
    // Set last, because clearing the name field can make Qt's dialog update this button itself.
    open->setEnabled(canOpen);
}

void OpenPanel::forgetSelection()
{
    if (auto* list = findChild<QListView*>(QStringLiteral("listView")); list && list->selectionModel())
        list->selectionModel()->clear();
    if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->clear();
}

void OpenPanel::accept()
{
    QStringList refused;
    for (const QString& path : selectedFiles()) {
        // An absolute path ignores the directory; a relative one is resolved against it. What is
        // not an existing file passes this loop and is left to QFileDialog::accept().
        const QFileInfo entry(directory(), path);
        if (entry.isFile() && !shouldShowFilename(entry))
            refused.append(path);
    }
    if (refused.isEmpty()) {
        QFileDialog::accept();
        return;
    }
    qWarning().noquote() << "the chosen file type does not include" << refused.join(QStringLiteral(", "));
    if (!openButton())
        reject();  // a platform dialog has closed already: nothing is opened
}
