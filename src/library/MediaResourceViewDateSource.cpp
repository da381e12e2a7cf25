// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/MediaResourceViewDateSource.h"

#include "dialogs/ImportProgressWndController.h"
#include "dialogs/OpenPanel.h"
#include "library/InspectorWindowController.h"
#include "library/LibraryPages.h"
#include "library/MediaResourceSorting.h"
#include "library/ResourceViewController.h"
#include "library/VEResourceBrowserView.h"
#include "library/VEResourceItem.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "model/core/StringHelpers.h"
#include "model/project/CommonTimeline.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/DesktopServices.h"
#include "platform/DialogService.h"
#include "platform/UsageStatistics.h"
#include "platform/UserDefaults.h"
#include "toolkit/CustomPopUpButton.h"
#include "toolkit/CustomizeScroller.h"
#include "toolkit/EditMenu.h"
#include "toolkit/EditMenuItem.h"
#include "toolkit/ImageButton.h"
#include "toolkit/ResourceBackgroundView.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace MediaResourceSorting;

namespace {

const QString kMainform = QStringLiteral("mainform");
constexpr int kMissingPathsShown = 5;
// The button gets this fixed size and showStartUpButtonIfEmpty centres it by the same numbers, so
// both must use this constant.
constexpr QSize kStartUpSize(108, 128);

using platform::localized;

QPixmap slice(const char* name)
{
    return SlicesManager::defaultManager().sliceNamed(QString::fromLatin1(name), kMainform);
}

platform::UserDefaults& defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

// The import notifications posted here and the progress sheet are all given this same value as the
// sender, so a change here must reach both.
QVariant senderObject(const MediaResourceViewDateSource* source)
{
    return platform::notificationObject(source);
}

// The sort menu's rows in menu order, with their codes.
struct SortRow {
    const char* title;
    int code;
};
// A row's position is a contract: the user defaults store it, buildMenus pairs it with a slot, and
// the header's slots pass 1 to 4. Position and code are different numbers: "None" is row 0 but has
// code 5, while "Name" is row 1 with code 1.
const SortRow kSortRows[] = {{"None", SortByNone},
                             {"Name", SortByName},
                             {"Kind", SortByKind},
                             {"Duration", SortByDuration},
                             {"Date Created", SortByDateCreated}};
// The order must follow the Filter codes, because filterCode just adds one to the row: "Audio" is
// row 2 and so gives FilterAudio, 3.
const char* const kFilterTitles[] = {"All", "Video", "Audio", "Image"};

// The context menu's rows: title and action (a null title: a separator). A row's id is its
// index here plus one.
struct ContextRow {
    const char* title;
    MediaResourceViewDateSource::Action action;
};
using Source = MediaResourceViewDateSource;
// Separators take up an index too, so the ids have gaps: "Play" is 1, "Add to Timeline" 3 and
// "Show Inspector" 11.
const ContextRow kContextRows[] = {{"Play", &Source::playResourceItem},
                                   {nullptr, nullptr},
                                   {"Add to Timeline", &Source::addToTimeline},
                                   {"Show in Folder", &Source::revealInFinder},
                                   {nullptr, nullptr},
                                   {"Add to PIP", &Source::addtoPIP},
                                   {nullptr, nullptr},
                                   {"Rename", &Source::renameResourceItem},
                                   {"Delete", &Source::deleteResourceItem},
                                   {nullptr, nullptr},
                                   {"Show Inspector", &Source::inspectorResource}};

}  // namespace

// The order matters: the sort menu takes the page as its parent, and restoring the settings needs
// both the filter pop-up and the sort menu. No items are loaded here; the grid is filled later by
// reloadData, by a filter choice or at the end of an import.
MediaResourceViewDateSource::MediaResourceViewDateSource(ResourceViewController* owner, QObject* parent)
    : QObject(parent), _ownerView(owner)
{
    buildPage();
    buildMenus();
    restoreFilterAndSort();
    _snapshotObserver = notice::SnapshotDidFinished.observe(
        {}, [this](const SnapshotTaken& snapshot) { doSnapshotFinished(snapshot.path); }, this);
}

MediaResourceViewDateSource::~MediaResourceViewDateSource()
{
    // The observer's lambda holds a plain pointer to this object, so it must be gone before the
    // object is.
    platform::NotificationCenter::defaultCenter().removeObserver(_snapshotObserver);
    // The timeline holds one delegate, and another object may have taken the place since the last
    // import; only our own registration is withdrawn.
    if (CommonTimeline::defaultCommonTimeline().delegate() == this)
        CommonTimeline::defaultCommonTimeline().setDelegate(nullptr);
    // The page is made without a parent. Once it is placed in another widget, Qt deletes it with
    // that widget; one that was never placed is deleted here.
    if (_mediaResourceView && !_mediaResourceView->parent())
        delete _mediaResourceView;
}

// --- Page -----------------------------------------------------------------------------------

void MediaResourceViewDateSource::buildPage()
{
    _mediaResourceView = new ResourceBackgroundView;
    _mediaResourceView->setSliceName(QStringLiteral("resource_browse_background"));
    _mediaResourceView->setImageName(kMainform);
    _mediaResourceView->setDrawType(0);

    _mediaTitle = new QLabel(localized("Media"));
    _addButton = new ImageButton;
    _addButton->setImage(slice("resource_media_addfile_normal"));
    _addButton->setAlternateImage(slice("resource_media_addfile_selected"));
    _addButton->setToolTip(localized("Add Files"));
    _addButton->setFixedSize(28, 24);
    connect(_addButton, &QAbstractButton::clicked, this, &MediaResourceViewDateSource::addSourceFiles);

    _popupFilterButton = new CustomPopUpButton;
    _popupFilterButton->setFixedSize(110, 24);
    _popupFilterButton->setAccessibleName(localized("Filter"));  // not by the filter it shows
    for (const char* title : kFilterTitles)
        _popupFilterButton->addItem(localized(title));
    // Qt sends activated only for a choice by the user, so the setCurrentIndex calls in
    // chooseFilter and restoreFilterAndSort do not come back through this connection.
    connect(_popupFilterButton, &QComboBox::activated, this, &MediaResourceViewDateSource::chooseFilter);

    _popupSortButton = new ImageButton;
    _popupSortButton->setImage(slice("resource_media_sort_normal"));
    _popupSortButton->setAlternateImage(slice("resource_media_sort_selected"));
    _popupSortButton->setToolTip(localized("Sort"));
    _popupSortButton->setFixedSize(24, 22);
    connect(_popupSortButton, &QAbstractButton::clicked, this, &MediaResourceViewDateSource::showSortMenu);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 6, 10, 4);
    bar->addWidget(_mediaTitle);
    bar->addStretch();
    bar->addWidget(_popupFilterButton);
    bar->addWidget(_popupSortButton);
    bar->addWidget(_addButton);

    _scrollArea = new QScrollArea;
    _scrollArea->setFrameShape(QFrame::NoFrame);
    _scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area takes ownership of the new bar and drops its default one, so this has to come
    // before anything is set on verticalScrollBar().
    _scrollArea->setVerticalScrollBar(new CustomizeScroller);
    _scrollArea->viewport()->setAutoFillBackground(false);
    _mediaResourceBrowserView = new VEResourceBrowserView;
    _mediaResourceBrowserView->setDataSource(this);
    _mediaResourceBrowserView->setDelegate(this);
    _mediaResourceBrowserView->setIsMultiSelecte(true);
    // From here the scroll area owns the grid, which becomes a child of the viewport.
    _scrollArea->setWidget(_mediaResourceBrowserView);
    // The page's background shows through the area and the grid (setWidget turned filling on).
    _scrollArea->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    _mediaResourceBrowserView->setAutoFillBackground(false);
    // Screen readers name the grid and its scroll bar after the page.
    _mediaResourceBrowserView->setAccessibleName(_mediaTitle->text());
    _scrollArea->verticalScrollBar()->setAccessibleName(_mediaTitle->text());

    // A child of the viewport and in no layout, so the button can lie over the grid; its position
    // is therefore worked out by hand.
    _startUpButton = new ImageButton(_scrollArea->viewport());
    _startUpButton->setImage(slice("Resource_Start_Load_Normal"));
    _startUpButton->setAlternateImage(slice("Resource_Start_Load_Selected"));
    _startUpButton->setToolTip(localized("Add Files"));
    _startUpButton->setFixedSize(kStartUpSize);
    _startUpButton->hide();
    connect(_startUpButton, &QAbstractButton::clicked, this, &MediaResourceViewDateSource::addSourceFiles);
    // No layout moves the button, so eventFilter watches the viewport for resizes and centres it
    // again.
    _scrollArea->viewport()->installEventFilter(this);

    // One field serves every rename: editCaption places it in the grid when a title is to be
    // edited.
    _textField = new QLineEdit;
    _textField->hide();

    auto* page = new QVBoxLayout(_mediaResourceView);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addLayout(bar);
    page->addWidget(_scrollArea, 1);

    // Colours of the application settings: the filter's text and the captions' grey.
    if (const auto text = LibraryPages::filterTextColour())
        _popupFilterButton->setTextColor(*text);
    // The fixed light grey stands in when the settings give no caption colour. The page title and
    // the grid's captions share the result.
    const QColor titleColour = LibraryPages::captionColour().value_or(QColor(0xE8, 0xEA, 0xED));
    _mediaResourceBrowserView->setTitleColor(titleColour);
    QPalette colours = _mediaTitle->palette();
    colours.setColor(QPalette::WindowText, titleColour);
    _mediaTitle->setPalette(colours);
}

void MediaResourceViewDateSource::buildMenus()
{
    _sortMenu = new QMenu(_mediaResourceView);
    // Paired with kSortRows by position alone: a new sort needs an entry at the same place in both
    // arrays, and the loop's bound raised to match.
    const Action sortActions[] = {&Source::menuSortByNone, &Source::menuSortByName, &Source::menuSortByKind,
                                  &Source::menuSortByDuration, &Source::menuSortByDateCreated};
    for (int i = 0; i < 5; ++i) {
        QAction* action = _sortMenu->addAction(localized(kSortRows[i].title));
        // Qt flips a checkable action before it sends triggered, so choosing the row already in
        // force would clear its mark. Each slot therefore sets the marks anew through
        // checkSortItem, which also keeps them exclusive, as there is no action group.
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, sortActions[i]);
    }

    _customEditMenu = std::make_unique<EditMenu>();
    _customEditMenu->setDelegate(this);
    for (int row = 0; row < int(std::size(kContextRows)); ++row) {
        // The id is the row plus one, so that editMenuWillOpen can find the table row again and
        // can treat ids above 0 as rows of this table.
        const auto [title, action] = kContextRows[row];
        if (title)
            _customEditMenu->addItemWithTitle(localized(title), this, action, row + 1);
        else
            _customEditMenu->addSeparator();
    }
}

// A stored index is used only when it names a row of its menu.
void MediaResourceViewDateSource::restoreFilterAndSort()
{
    // A missing or non-numeric setting converts to 0, which is also a real row; the flag tells the
    // two apart. When the value is refused, the pop-up stays as it was built.
    bool isNumber = false;
    const int filter = defaults().objectForKey(MediaResourcesFilter).toInt(&isNumber);
    if (isNumber && filter >= 0 && filter < _popupFilterButton->count())
        _popupFilterButton->setCurrentIndex(filter);
    const int sort = defaults().objectForKey(MediaResourcesSort).toInt(&isNumber);
    // Setting the marks from code does not send triggered, so restoring neither saves nor reloads.
    // If no row is checked, sortCode answers SortByNone.
    if (isNumber && sort >= 0 && sort < _sortMenu->actions().size())
        checkSortItem(sort);
}

// The resize is only observed: the base class answers false, so the viewport still handles the
// event itself.
bool MediaResourceViewDateSource::eventFilter(QObject* watched, QEvent* event)
{
    if (_scrollArea && watched == _scrollArea->viewport() && event->type() == QEvent::Resize)
        showStartUpButtonIfEmpty();
    return QObject::eventFilter(watched, event);
}

// Called after the list changes as well as on a resize. In a viewport of 400 by 300 the button
// goes to (146, 86). In one narrower than the button x turns negative, so it is cut on both sides
// rather than pushed to the right.
void MediaResourceViewDateSource::showStartUpButtonIfEmpty()
{
    const QSize room = _scrollArea->viewport()->size();
    _startUpButton->move((room.width() - kStartUpSize.width()) / 2, (room.height() - kStartUpSize.height()) / 2);
    _startUpButton->setVisible(_mediaArr.isEmpty());
    // The grid is a sibling in the same viewport and would otherwise be able to cover the button.
    _startUpButton->raise();
}

// --- Items ----------------------------------------------------------------------------------

int MediaResourceViewDateSource::filterCode() const
{
    // Turns a row into a Filter code: row 1, "Video", gives 2.
    return _popupFilterButton->currentIndex() + 1;
}

// The menu's check mark is what holds the sort in force; there is no separate field to keep in
// step with it.
int MediaResourceViewDateSource::sortCode() const
{
    const QList<QAction*> rows = _sortMenu->actions();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i]->isChecked())
            return kSortRows[i].code;
    }
    return SortByNone;
}

// Rebuilds the list from the project and carries the selection over by file path, since an index
// may mean another item once the list has been filtered and sorted again. Selected items that are
// no longer listed drop out of the selection. The resource shown in the preview is not changed
// here.
void MediaResourceViewDateSource::reloadData()
{
    // Must come first: the grid's indexes still refer to the old _mediaArr here.
    rememberSelectedPaths();
    _mediaResourceBrowserView->setHasAddButton(true);
    filterResourceForType(filterCode(), sortCode());
    _mediaResourceBrowserView->reloadData();
    reselectByPaths(_selectedPathArr);
    showStartUpButtonIfEmpty();
}

void MediaResourceViewDateSource::filterResourceForType(int filter, int sort)
{
    // The project is asked for the same resource type whatever the filter, and the filter then
    // picks the kinds from the answer. Filtering first leaves fewer items to sort; with SortByNone
    // the project's order is kept.
    _mediaArr =
        sorted(filtered(CommonTimeline::defaultCommonTimeline().allResourcesByType(ResourceType::Video), filter), sort);
}

// Valid only while the grid's indexes still match _mediaArr, so it has to run before the list is
// replaced or sorted. The earlier paths are forgotten even when nothing is selected now.
void MediaResourceViewDateSource::rememberSelectedPaths()
{
    _selectedPathArr.clear();
    for (int index : _mediaResourceBrowserView->resourceSelectedIndexs()) {
        if (isValidIndex(index))
            _selectedPathArr.append(_mediaArr[index]->filePath());
    }
}

// Collects the indexes in display order, whatever the order of the paths. Paths not shown are
// ignored, several items with the same path are all selected, and an empty list clears the
// selection.
void MediaResourceViewDateSource::reselectByPaths(const QStringList& paths)
{
    QList<int> selection;
    for (int i = 0; i < _mediaArr.size(); ++i) {
        if (paths.contains(_mediaArr[i]->filePath()))
            selection.append(i);
    }
    _mediaResourceBrowserView->setResourceSelectedIndexs(selection);
}

// Empties the page's own list only; the project keeps its resources, and the next reloadData
// brings them back.
void MediaResourceViewDateSource::clearAllResouces()
{
    _mediaArr.clear();
    _mediaResourceBrowserView->reloadData();
}

void MediaResourceViewDateSource::removeAllSelectedState()
{
    _mediaResourceBrowserView->deleteAllSelectedItem();
    // Without this, the next filter choice would select the old items again from their remembered
    // paths.
    _selectedPathArr.clear();
}

void MediaResourceViewDateSource::makeBrowseControllerFirstResponder()
{
    _mediaResourceBrowserView->setFocus(Qt::OtherFocusReason);
}

// Looks only among the items shown, so a recording hidden by the filter is not found. The first
// match wins; with no match, or with no path set, the selection is cleared as well.
std::shared_ptr<CommonResource> MediaResourceViewDateSource::selectedRecordResource()
{
    for (int i = 0; i < _mediaArr.size(); ++i) {
        if (!_recordFilePath.isEmpty() && _mediaArr[i]->filePath() == _recordFilePath) {
            _mediaResourceBrowserView->setResourceSelectedIndexs({i});
            return _mediaArr[i];
        }
    }
    _mediaResourceBrowserView->setResourceSelectedIndexs({});
    return nullptr;
}

// --- Filter and sort ------------------------------------------------------------------------

void MediaResourceViewDateSource::chooseFilter(int index)
{
    // Needed for the menuClick slots, which do not come from the pop-up: filterCode reads the
    // pop-up's row, so it has to be set before filtering.
    _popupFilterButton->setCurrentIndex(index);
    // The row is stored, not the Filter code, as restoreFilterAndSort expects: "Video" is saved as
    // 1.
    defaults().setObject(index, MediaResourcesFilter);
    filterResourceForType(filterCode(), sortCode());
    _mediaResourceBrowserView->reloadData();
    // The paths are those remembered earlier and are not refreshed here, unlike in reloadData. A
    // selected video hidden by "Audio" can thus be selected again when the filter returns to
    // "All".
    reselectByPaths(_selectedPathArr);
    showStartUpButtonIfEmpty();
}

// Marks one row and clears the others. It sends no triggered signal, so the sort slots can call it
// without being started again.
void MediaResourceViewDateSource::checkSortItem(int index)
{
    const QList<QAction*> rows = _sortMenu->actions();
    for (int i = 0; i < rows.size(); ++i)
        rows[i]->setChecked(i == index);
}

// The index must be a row of kSortRows, as it is used unchecked; the header's slots pass 1 to 4.
// Row 0 has its own slot, menuSortByNone.
void MediaResourceViewDateSource::chooseSort(int index)
{
    checkSortItem(index);
    defaults().setObject(index, MediaResourcesSort);
    rememberSelectedPaths();
    // Sorts the list as it is shown, not a fresh one. As the sort is stable, choosing name and
    // then kind leaves the names in order within each kind, until a reload sorts again from the
    // project's order.
    _mediaArr = sorted(_mediaArr, kSortRows[index].code);
    _mediaResourceBrowserView->reloadData();
    reselectByPaths(_selectedPathArr);
    showStartUpButtonIfEmpty();
}

void MediaResourceViewDateSource::menuSortByNone()
{
    checkSortItem(0);
    defaults().setObject(0, MediaResourcesSort);
    // The project's order is lost once _mediaArr has been sorted, and SortByNone merely keeps the
    // order it is given. Only a fresh list from the project undoes an earlier sort, so chooseSort
    // would not do here.
    reloadData();
}

void MediaResourceViewDateSource::showSortMenu()
{
    _sortMenu->popup(_popupSortButton->mapToGlobal(QPoint(0, _popupSortButton->height())));
}

// --- Grid data source and delegate ----------------------------------------------------------

int MediaResourceViewDateSource::numberOfRowsInBrowserView(VEResourceBrowserView*)
{
    return int(_mediaArr.size());
}

std::unique_ptr<VEResourceItem> MediaResourceViewDateSource::mediaBrowserObjectValueForRow(VEResourceBrowserView*,
                                                                                           int row)
{
    if (!isValidIndex(row))
        return nullptr;
    const std::shared_ptr<CommonResource>& resource = _mediaArr[row];
    auto item = std::make_unique<VEResourceItem>(resource->name(), resource->image());
    item->setCommonResoure(resource);
    // Fractions of a second are cut off, not rounded: 12.9 shows as 12 seconds. A value that is
    // not a number counts as 0.
    const qint64 seconds = qint64(resource->property().value(kMediaDurationKey).toDouble());
    // Both places are filled in a single arg call, so a name that itself contains "%2" is not
    // mistaken for the time's place.
    item->setResourceTip(QStringLiteral("%1\n%2").arg(resource->name(), timeFormat(seconds)));
    return item;
}

bool MediaResourceViewDateSource::mediaBrowserWillClickResourceItem(VEResourceBrowserView*, int index)
{
    if (!isValidIndex(index)) {
        // The click hit none of the items, so the owner is told that the grid has lost the focus.
        _ownerView->resourceViewBrowserLossFocus();
        return true;
    }
    if (QFileInfo::exists(_mediaArr[index]->filePath()))
        return true;
    removeMissingFiles();
    // The list has been rebuilt by now, and the clicked index may mean another item or none; the
    // answer differs from the one for a file that exists.
    return false;
}

// Every item whose file has gone is listed (five paths at most, then "...") and removed.
void MediaResourceViewDateSource::removeMissingFiles()
{
    // The whole displayed list is checked, not just the clicked item; items hidden by the filter
    // are left out, as _mediaArr does not hold them.
    _mediaResourceBrowserView->deleteAllSelectedItem();
    CommonResourceList missing;
    QString text;
    for (const auto& resource : std::as_const(_mediaArr)) {
        if (QFileInfo::exists(resource->filePath()))
            continue;
        missing.append(resource);
        // With seven files gone, the first five paths are listed, the sixth adds "..." and the
        // seventh adds nothing, yet all seven are in the list to be removed.
        if (missing.size() <= kMissingPathsShown)
            text += QStringLiteral("\n%1").arg(resource->filePath());
        else if (missing.size() == kMissingPathsShown + 1)
            text += QStringLiteral("\n...");
    }
    // The alert only informs: its single button gives no choice, and the removal follows whatever
    // its answer.
    platform::DialogService::current().showAlert({.message = localized("OpenDocumentSingleSourceFileNotExistMsg"),
                                                  .informative = text,
                                                  .button = localized("OK")});
    CommonTimeline::defaultCommonTimeline().deleteResourcesFromResourceManager(missing, true);
    reloadData();
    _ownerView->resourceViewBrowserLossFocus();
}

// Keeps the paths so that the selection survives later filter changes. An index outside the list
// posts an empty resource.
void MediaResourceViewDateSource::mediaBrowserDidSelectedRowAtIndex(VEResourceBrowserView*, int index)
{
    rememberSelectedPaths();
    postSelectedToPlay(isValidIndex(index) ? _mediaArr[index] : nullptr);
}

void MediaResourceViewDateSource::mediaBrowserDoubleClickResourceItem(VEResourceBrowserView*, int index)
{
    if (isValidIndex(index))
        postSelectedToPlay(_mediaArr[index], true);
}

void MediaResourceViewDateSource::mediaBrowserDoubleClicktEditingTitle(VEResourceBrowserView*, int index)
{
    _textField->setParent(nullptr);
    editCaption(index);
}

// hide() is needed for a field that already sits in the grid, where setParent changes nothing.
// With a new parent Qt hides the widget itself. Showing it is left to the grid's
// renameResourceItem, and the new name is taken in by
// mediaBrowserRenameResourceNameSelectedResourceIndex.
void MediaResourceViewDateSource::editCaption(int index)
{
    _textField->hide();
    _textField->setParent(_mediaResourceBrowserView);
    _mediaResourceBrowserView->renameResourceItem(index, _textField);
}

void MediaResourceViewDateSource::mediaBrowserRightMouseHitSelectedItems(VEResourceBrowserView*,
                                                                         const QPoint& globalPos,
                                                                         const QList<int>& hitItems)
{
    // Play, show in folder, rename and the inspector work on the last of these hits. The timeline,
    // PIP and delete actions use the grid's selection instead.
    _selectedIndexArr = hitItems;
    // The empty resource goes out first; when there is no valid hit, it is the only one posted.
    postSelectedToPlay(nullptr);
    if (isValidIndex(lastHitIndex()))
        postSelectedToPlay(_mediaArr[lastHitIndex()]);
    _customEditMenu->popUpAtPoint(globalPos);
}

void MediaResourceViewDateSource::mediaBrowserDidDeleteSelectedIndexs(VEResourceBrowserView*, const QList<int>& indexes)
{
    deleteIndexes(indexes);
}

void MediaResourceViewDateSource::mediaBrowserAddResourcesAtIndexToTimeLine(VEResourceBrowserView*,
                                                                            const QList<int>& indexes)
{
    addResources(indexes, TrackType::Video);
}

void MediaResourceViewDateSource::mediaBrowserRenameResourceNameSelectedResourceIndex(VEResourceBrowserView*,
                                                                                      const QString& name, int index)
{
    if (!isValidIndex(index))
        return;
    _mediaArr[index]->setName(name);
    // A new name can move the item when sorting by name. The selection is restored by file path,
    // so the change of name does not lose it.
    reloadData();
}

bool MediaResourceViewDateSource::mediaBrowserIsAcceptDragging(VEResourceBrowserView*)
{
    // Dragging is accepted unless the owner changes the value.
    bool accept = true;
    _ownerView->mediaBrowerCheckDraggingIsAccept(accept);
    return accept;
}

// --- Imports --------------------------------------------------------------------------------

void MediaResourceViewDateSource::addSourceFiles()
{
    platform::UsageStatistics::current().commIncreaseDataCollect(QStringLiteral("import_media_method"),
                                                                 QStringLiteral("menuimport"));
    OpenPanel* panel = OpenPanel::openPanel(_mediaResourceView);
    panel->setFileMode(QFileDialog::ExistingFiles);
    panel->setLabelText(QFileDialog::Accept, localized("Load"));
    panel->beginSheetForDirectory({.folder = defaults().objectForKey(DefaultOpenVideoPathKey).toString()}, {},
                                  _mediaResourceView->window(), [this](OpenPanel& chosen, int result) {
                                      const QStringList files = chosen.selectedFiles();
                                      // A cancelled panel leaves _addMediaArr and the remembered
                                      // folder as they were.
                                      if (result != QDialog::Accepted || files.isEmpty())
                                          return;
                                      defaults().setObject(QFileInfo(files.first()).path(), DefaultOpenVideoPathKey);
                                      _addMediaArr = files;
                                      // The import starts from the event loop, after the panel's
                                      // callback has returned. With this object as context, Qt
                                      // drops the call if the object is destroyed first.
                                      QTimer::singleShot(0, this, [this] {
                                          mediaBrowserForDraggingSourceDragDropBrowerViewFileList(
                                              _mediaResourceBrowserView, nullptr, _addMediaArr);
                                      });
                                  });
}

void MediaResourceViewDateSource::mediaBrowserForDraggingSourceDragDropBrowerViewFileList(VEResourceBrowserView*,
                                                                                          QObject* source,
                                                                                          const QStringList& files)
{
    if (files.isEmpty())
        return;
    // Compares addresses, not contents. addSourceFiles passes the member itself, which it has
    // already filled and counted as a menu import. Any other list is counted here, as a browser
    // import when there is a source object and as a drop otherwise, and then stored. Passing a
    // copy of the member would count the import twice.
    if (&files != &_addMediaArr) {
        platform::UsageStatistics::current().commIncreaseDataCollect(QStringLiteral("import_media_method"),
                                                                     source ? QStringLiteral("browserimport")
                                                                            : QStringLiteral("dragimport"));
        _addMediaArr = files;
    }
    // The sheet has to exist before the start notification is posted, since it comes up with the
    // import's start.
    prepareImportProgressSheet();
    platform::NotificationCenter::defaultCenter().postNotificationName(ImportFileDidStartNotification,
                                                                       senderObject(this));
    QStringList importable;
    for (const QString& file : std::as_const(_addMediaArr)) {
        // Text files are left out by their suffix in either case, so "notes.TXT" is skipped too.
        // They stay in _addMediaArr, and startImport is called even when no file is left.
        if (QFileInfo(file).suffix().toLower() != QLatin1String("txt"))
            importable.append(file);
    }
    startImport(importable);
}

void MediaResourceViewDateSource::prepareImportProgressSheet()
{
    if (!_importProgressWndCtl) {
        _importProgressWndCtl = new ImportProgressWndController(senderObject(this), _mediaResourceView);
        _importProgressWndCtl->setCancelLoadTarget(
            [] { CommonTimeline::defaultCommonTimeline().cancelAddingFilesToTrack(); });
    }
    // Set for each import, not only on creation, as the page may have been moved to another window
    // since.
    _importProgressWndCtl->setModalForWindow(_mediaResourceView->window());
}

void MediaResourceViewDateSource::startImport(const QStringList& files)
{
    // Set before the files are added, so that reports made from the very start of the import
    // arrive here. This replaces whatever delegate the timeline had.
    CommonTimeline::defaultCommonTimeline().setDelegate(this);
    CommonTimeline::defaultCommonTimeline().addFilesToFileResourceManager(files);
}

// A snapshot is imported without the progress sheet, the start notification or a usage count. Its
// path is still put in _addMediaArr, so that the item is selected when the import ends. An empty
// path starts nothing.
void MediaResourceViewDateSource::doSnapshotFinished(const QString& path)
{
    if (path.isEmpty())
        return;
    _addMediaArr = {path};
    startImport(_addMediaArr);
}

// On the import's worker: handed to the main thread without waiting for it, so a main thread
// that waits for the worker never blocks it.
void MediaResourceViewDateSource::timelineAddingFilesChangeProcess(const ImportProgress& progress)
{
    notice::ImportingFile.postOnMainThread(senderObject(this), progress, false);
}

void MediaResourceViewDateSource::timelineAddingFilesComplete()
{
    const CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
    notice::ImportFileDidEnd.post(senderObject(this), {timeline.missFiles(), timeline.missFileReasons()});
    // The list is refreshed from the event loop, once the timeline has returned from this report.
    // The old selection is dropped before the reload, which would otherwise restore it, and the
    // imported files are selected instead.
    QTimer::singleShot(0, this, [this] {
        removeAllSelectedState();
        reloadData();
        reselectByPaths(_addMediaArr);
        const QList<int> selection = _mediaResourceBrowserView->resourceSelectedIndexs();
        // Files that failed or that the filter hides are not in the selection, which may therefore
        // be empty. The resource posted is the first in the grid's selection, built in display
        // order, so it need not be the first file chosen.
        if (!selection.isEmpty())
            postSelectedToPlay(_mediaArr[selection.first()]);
    });
}

// --- Selection and actions ------------------------------------------------------------------

void MediaResourceViewDateSource::postSelectedToPlay(const std::shared_ptr<CommonResource>& resource, bool startPlay)
{
    LibraryPages::postSelectedToPlay(resource, startPlay);
}

// Indexes outside the list are skipped, and the owner is not called when none remain.
void MediaResourceViewDateSource::addResources(const QList<int>& indexes, TrackType trackType)
{
    CommonResourceList resources;
    for (int index : indexes) {
        if (isValidIndex(index))
            resources.append(_mediaArr[index]);
    }
    if (!resources.isEmpty())
        _ownerView->addResourcesToTimeLine(resources, trackType);
}

void MediaResourceViewDateSource::deleteIndexes(const QList<int>& indexes)
{
    // Starts one past the last index, so that any valid index lowers it. It ends as the smallest
    // index given, whatever their order.
    int first = int(_mediaArr.size());
    CommonResourceList doomed;
    for (int index : indexes) {
        first = qMin(first, index);
        if (isValidIndex(index))
            doomed.append(_mediaArr[index]);
    }
    if (doomed.isEmpty())
        return;
    // The resources were gathered beforehand because the indexes lose their meaning once the list
    // is rebuilt.
    CommonTimeline::defaultCommonTimeline().deleteResourcesFromResourceManager(doomed, true);
    removeAllSelectedState();
    reloadData();
    if (_mediaArr.isEmpty()) {
        _ownerView->resourceViewBrowserLossFocus();
        return;
    }
    // The item that moved up into the first gap is selected, or the last one if the gap was at the
    // end. Deleting 1 and 3 of five items selects index 1, formerly 2. Deleting index 4 leaves
    // indexes 0 to 3, so 3 is selected.
    const int next = isValidIndex(first) ? first : int(_mediaArr.size()) - 1;
    _mediaResourceBrowserView->setResourceSelectedIndexs({next});
    postSelectedToPlay(_mediaArr[next]);
}

void MediaResourceViewDateSource::playResourceItem()
{
    if (isValidIndex(lastHitIndex()))
        postSelectedToPlay(_mediaArr[lastHitIndex()], true);
}

void MediaResourceViewDateSource::addToTimeline()
{
    addResources(_mediaResourceBrowserView->resourceSelectedIndexs(), TrackType::Video);
}

void MediaResourceViewDateSource::addtoPIP()
{
    addResources(_mediaResourceBrowserView->resourceSelectedIndexs(), TrackType::PIP);
}

void MediaResourceViewDateSource::revealInFinder()
{
    if (isValidIndex(lastHitIndex()))
        platform::DesktopServices::current().revealFile(_mediaArr[lastHitIndex()]->filePath());
}

void MediaResourceViewDateSource::renameResourceItem()
{
    if (isValidIndex(lastHitIndex()))
        editCaption(lastHitIndex());
}

void MediaResourceViewDateSource::deleteResourceItem()
{
    deleteIndexes(_mediaResourceBrowserView->resourceSelectedIndexs());
}

void MediaResourceViewDateSource::inspectorResource()
{
    // exec() below runs its own event loop, so this action can be reached again while the
    // inspector is open; the pointer then stops a second one.
    if (!isValidIndex(lastHitIndex()) || _inspectorWindowController)
        return;
    // A copy of the shared pointer, not a reference into _mediaArr: the list may be rebuilt while
    // the inspector is open, and the resource has to outlive that.
    const std::shared_ptr<CommonResource> resource = _mediaArr[lastHitIndex()];
    InspectorWindowController inspector(_mediaResourceView->window());
    // The inspector lives on the stack. The QPointer clears itself when the inspector is destroyed
    // at the end of this method, which allows the next one.
    _inspectorWindowController = &inspector;
    const QRect window = _mediaResourceView->window()->geometry();
    const int height = resource->type() == ResourceType::Image   ? 160
                       : resource->type() == ResourceType::Audio ? 180
                                                                 : 200;
    const QPoint pageTop = _mediaResourceView->mapToGlobal(QPoint(0, 0));
    // Placed 80 pixels in from the window's left edge and level with the page's top, both in
    // screen coordinates: a window at x 200 puts the inspector at 280.
    inspector.setGeometry(window.x() + 80, pageTop.y(), 350, height);
    inspector.setResourceInspectProperty(resource);
    inspector.exec();
}

// --- Context menu enabling ------------------------------------------------------------------

bool MediaResourceViewDateSource::validateAction(Action action) const
{
    const QList<int> selection = _mediaResourceBrowserView->resourceSelectedIndexs();
    // PIP has a stricter rule than the other actions: a single audio item in the selection
    // disables it, even among videos and pictures.
    if (action == &Source::addtoPIP) {
        if (selection.isEmpty())
            return false;
        for (int index : selection) {
            if (isValidIndex(index) && _mediaArr[index]->type() == ResourceType::Audio)
                return false;
        }
        return true;
    }
    for (const ContextRow& row : kContextRows) {
        // Separators carry a null action, so the title check keeps them from matching. A listed
        // action needs a selection; one that is not in the table, such as a sort slot, is always
        // allowed.
        if (row.title && action == row.action)
            return !selection.isEmpty();
    }
    return true;
}

void MediaResourceViewDateSource::editMenuWillOpen(EditMenu* menu)
{
    // Worked out at each opening, because the selection may have changed since the last one. The
    // id leads back to the table: id 3 is row 2, "Add to Timeline".
    for (int i = 0; i < menu->menuItemCount(); ++i) {
        EditMenuItem* item = menu->menuItemAtIndex(i);
        if (item->id() > 0)
            item->setIsEnable(validateAction(kContextRows[item->id() - 1].action));
    }
}
