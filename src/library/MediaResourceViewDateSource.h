// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/VEResourceBrowserViewDataSource.h"
#include "library/VEResourceBrowserViewDelegate.h"
#include "model/project/CommonTimelineDelegate.h"
#include "model/resources/CommonResource.h"
#include "model/project/TrackType.h"
#include "platform/NotificationCenter.h"
#include "toolkit/EditMenuDelegate.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class CustomPopUpButton;
class EditMenu;
class ImageButton;
class ImportProgressWndController;
class InspectorWindowController;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class ResourceBackgroundView;
class ResourceViewController;
class VEResourceBrowserView;

// The media category of the resource library: the user's imported video, sound and picture
// files (the project's media list) in a grid, filtered by kind and sorted by a chosen key,
// both remembered in the user defaults. It imports files (the open panel, a drop on the grid,
// a finished snapshot of the preview) through the project model and announces the import
// with the import notifications; reports the chosen resource for the preview
// (ResourceDidSelectedToPlayNotification); offers the context menu (play, add to the
// timeline, show in the folder, add to picture-in-picture, rename, delete, information); and
// removes items whose files have vanished. Requests for the timeline go to its owner. Main
// thread only, except the import's progress report, which only hands a notification over.
class MediaResourceViewDateSource : public QObject,
                                    public VEResourceBrowserViewDataSource,
                                    public VEResourceBrowserViewDelegate,
                                    public CommonTimelineDelegate,
                                    public EditMenuDelegate {
    Q_OBJECT
public:
    explicit MediaResourceViewDateSource(ResourceViewController* owner, QObject* parent = nullptr);
    ~MediaResourceViewDateSource() override;

    // The page: title, add button, filter and sort pop-ups, the grid and, while it is empty,
    // the start-up button. Owned by whoever shows it.
    ResourceBackgroundView* mediaResourceView() const { return _mediaResourceView; }
    VEResourceBrowserView* browserView() const { return _mediaResourceBrowserView; }
    CustomPopUpButton* filterButton() const { return _popupFilterButton; }
    ImageButton* sortButton() const { return _popupSortButton; }
    ImageButton* addButton() const { return _addButton; }
    ImageButton* startUpButton() const { return _startUpButton; }
    QMenu* sortMenu() const { return _sortMenu; }
    EditMenu* contextMenu() const { return _customEditMenu.get(); }
    QLineEdit* renameField() const { return _textField; }
    // The items the grid shows, in display order.
    const CommonResourceList& items() const { return _mediaArr; }
    // The files of the current or last import.
    const QStringList& importFiles() const { return _addMediaArr; }

    void reloadData();
    void clearAllResouces();
    void removeAllSelectedState();
    void makeBrowseControllerFirstResponder();
    // The file of a recording to select once it is imported (empty: none); selects it and
    // answers its resource, or nothing.
    void setRecordResourceFile(const QString& path) { _recordFilePath = path; }
    QString recordResourceFile() const { return _recordFilePath; }
    std::shared_ptr<CommonResource> selectedRecordResource();

    // The filter and sort in force (MediaResourceSorting codes).
    int filterCode() const;
    int sortCode() const;

    // Grid data source and delegate.
    int numberOfRowsInBrowserView(VEResourceBrowserView* view) override;
    std::unique_ptr<VEResourceItem> mediaBrowserObjectValueForRow(VEResourceBrowserView* view, int row) override;
    bool mediaBrowserWillClickResourceItem(VEResourceBrowserView* view, int index) override;
    void mediaBrowserDidSelectedRowAtIndex(VEResourceBrowserView* view, int index) override;
    void mediaBrowserDoubleClickResourceItem(VEResourceBrowserView* view, int index) override;
    void mediaBrowserDoubleClicktEditingTitle(VEResourceBrowserView* view, int index) override;
    void mediaBrowserRightMouseHitSelectedItems(VEResourceBrowserView* view, const QPoint& globalPos,
                                                const QList<int>& hitItems) override;
    void mediaBrowserDidDeleteSelectedIndexs(VEResourceBrowserView* view, const QList<int>& indexes) override;
    void mediaBrowserAddResourcesAtIndexToTimeLine(VEResourceBrowserView* view, const QList<int>& indexes) override;
    void mediaBrowserRenameResourceNameSelectedResourceIndex(VEResourceBrowserView* view, const QString& name,
                                                             int index) override;
    bool mediaBrowserIsAcceptDragging(VEResourceBrowserView* view) override;
    bool mediaBrowserTakesDroppedFiles(VEResourceBrowserView*) override { return true; }
    void mediaBrowserForDraggingSourceDragDropBrowerViewFileList(VEResourceBrowserView* view, QObject* source,
                                                                 const QStringList& files) override;

    // The import's reports (progress on the import's worker, the end on the main thread).
    void timelineAddingFilesChangeProcess(const ImportProgress& progress) override;
    void timelineAddingFilesComplete() override;

    void editMenuWillOpen(EditMenu* menu) override;
    // A menu's action: one of the slots below.
    using Action = void (MediaResourceViewDateSource::*)();
    // Whether a context-menu action may run now.
    bool validateAction(Action action) const;

public slots:
    void addSourceFiles();
    void showSortMenu();
    void menuClickAll() { chooseFilter(0); }
    void menuClickVideo() { chooseFilter(1); }
    void menuClickAudio() { chooseFilter(2); }
    void menuClickImage() { chooseFilter(3); }
    void menuSortByNone();
    void menuSortByName() { chooseSort(1); }
    void menuSortByKind() { chooseSort(2); }
    void menuSortByDuration() { chooseSort(3); }
    void menuSortByDateCreated() { chooseSort(4); }

    void playResourceItem();
    void addToTimeline();
    void revealInFinder();
    void addtoPIP();
    void renameResourceItem();
    void deleteResourceItem();
    void inspectorResource();

protected:
    // Keeps the start-up button in the middle of the grid's viewport.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPage();
    void buildMenus();
    void restoreFilterAndSort();
    void filterResourceForType(int filter, int sort);
    void rememberSelectedPaths();
    void reselectByPaths(const QStringList& paths);
    void showStartUpButtonIfEmpty();
    void chooseFilter(int index);
    void chooseSort(int index);
    void checkSortItem(int index);
    void startImport(const QStringList& files);
    // The progress sheet of the open panel's and the drop's imports, over the page's window
    // (made on first use): it comes with the import's start and, at its end, lists the files
    // that failed.
    void prepareImportProgressSheet();
    void doSnapshotFinished(const QString& path);
    void postSelectedToPlay(const std::shared_ptr<CommonResource>& resource, bool startPlay = false);
    void addResources(const QList<int>& indexes, TrackType trackType);
    void deleteIndexes(const QList<int>& indexes);
    void removeMissingFiles();
    void editCaption(int index);
    bool isValidIndex(int index) const { return index >= 0 && index < _mediaArr.size(); }
    int lastHitIndex() const { return _selectedIndexArr.isEmpty() ? -1 : _selectedIndexArr.last(); }

    ResourceViewController* _ownerView;
    ResourceBackgroundView* _mediaResourceView = nullptr;
    QScrollArea* _scrollArea = nullptr;
    VEResourceBrowserView* _mediaResourceBrowserView = nullptr;
    QLineEdit* _textField = nullptr;
    QLabel* _mediaTitle = nullptr;
    ImageButton* _addButton = nullptr;
    ImageButton* _startUpButton = nullptr;
    ImageButton* _popupSortButton = nullptr;
    CustomPopUpButton* _popupFilterButton = nullptr;
    QMenu* _sortMenu = nullptr;
    std::unique_ptr<EditMenu> _customEditMenu;

    CommonResourceList _mediaArr;
    QStringList _addMediaArr;
    QList<int> _selectedIndexArr;
    QStringList _selectedPathArr;
    QPointer<InspectorWindowController> _inspectorWindowController;
    ImportProgressWndController* _importProgressWndCtl = nullptr;
    QString _recordFilePath;
    platform::NotificationCenter::ObserverId _snapshotObserver = 0;
};
