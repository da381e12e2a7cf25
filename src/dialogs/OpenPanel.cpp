#include "dialogs/OpenPanel.h"

#include "dialogs/FileShowFilter.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QtDebug>

namespace {

constexpr QSize kAccessorySize(300, 25);

}  // namespace

OpenPanel* OpenPanel::openPanel(QWidget* parent)
{
    auto* panel = new OpenPanel(parent);
    connect(panel, &QDialog::finished, panel, &QObject::deleteLater);
    return panel;
}

OpenPanel::OpenPanel(QWidget* parent) : QFileDialog(parent)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);

    _view = new QWidget(this);
    _view->setObjectName(QStringLiteral("view"));
    _view->setFixedSize(kAccessorySize);
    _popBtnFileTypes = new QComboBox(_view);
    _popBtnFileTypes->setObjectName(QStringLiteral("popBtnFileTypes"));
    _popBtnFileTypes->setGeometry(QRect(QPoint(0, 0), kAccessorySize));
    connect(_popBtnFileTypes, &QComboBox::activated, this, &OpenPanel::clickPopBtnType);
    placeAccessoryView();
    _view->hide();

    _filter = new FileShowFilter([this](const QFileInfo& entry) { return shouldShowFilename(entry); }, this);
    setProxyModel(_filter);
}

void OpenPanel::placeAccessoryView()
{
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (!grid) {
        qWarning("the open panel has no place for its file types");
        return;
    }
    auto* typeChooser = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    const int index = typeChooser ? grid->indexOf(typeChooser) : -1;
    if (index < 0) {
        grid->addWidget(_view, grid->rowCount(), 0, 1, grid->columnCount(), Qt::AlignLeft);
        return;
    }
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    typeChooser->hide();
    if (auto* typeLabel = findChild<QLabel*>(QStringLiteral("fileTypeLabel")))
        typeLabel->hide();
    grid->addWidget(_view, row, column, rows, columns, Qt::AlignLeft);
}

int OpenPanel::runModalForDirectory(const QString& folder, const QString& file, const QStringList& types)
{
    setTypes(types);
    if (!folder.isEmpty())
        setDirectory(folder);
    if (!file.isEmpty())
        selectFile(file);
    return exec();
}

void OpenPanel::beginSheetForDirectory(const QString& folder, const QString& file, const QStringList& types,
                                       QWidget* window, std::function<void(OpenPanel&, int)> didEnd)
{
    setTypes(types);
    if (!folder.isEmpty())
        setDirectory(folder);
    if (!file.isEmpty())
        selectFile(file);
    if (window)
        setParent(window, windowFlags());
    connect(
        this, &QDialog::finished, this,
        [this, didEnd = std::move(didEnd)](int result) {
            if (didEnd)
                didEnd(*this, result);
        },
        Qt::SingleShotConnection);
    setWindowModality(Qt::WindowModal);
    show();
}

void OpenPanel::setTypes(const QStringList& types)
{
    if (types.isEmpty())
        return;
    _popBtnFileTypes->clear();
    _popBtnFileTypes->addItems(types);
    _popBtnFileTypes->setCurrentIndex(0);
    _view->show();
    _filter->refilter();
}

QStringList OpenPanel::extensionsOfTitle(const QString& title)
{
    const qsizetype star = title.indexOf(QLatin1Char('*'));
    if (star < 0)
        return {};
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

bool OpenPanel::shouldShowFilename(const QFileInfo& entry) const
{
    if (entry.isDir() || _popBtnFileTypes->count() == 0)
        return true;
    const QStringList extensions = extensionsOfTitle(_popBtnFileTypes->currentText());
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
    for (const QModelIndex& row : list->selectionModel()->selectedRows())
        entries.append(QFileInfo(row.data(QFileSystemModel::FilePathRole).toString()));
    return entries;
}

void OpenPanel::clickPopBtnType()
{
    const QString folder = directory().absolutePath();
    const QList<QFileInfo> selected = selectedEntries();
    bool canOpen = !selected.isEmpty();
    bool selectionHidden = false;
    for (const QFileInfo& entry : selected) {
        const bool shown = shouldShowFilename(entry);
        selectionHidden = selectionHidden || !shown;
        canOpen = canOpen && shown && !entry.isDir();
    }
    _filter->refilter();
    setDirectory(folder);
    if (selectionHidden)
        forgetSelection();
    if (QPushButton* open = openButton())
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
    for (const QString& path : selectedFiles()) {
        const QFileInfo entry(directory(), path);
        if (entry.isFile() && !shouldShowFilename(entry)) {
            qWarning().noquote() << "the chosen file type does not include" << path;
            return;
        }
    }
    QFileDialog::accept();
}
