// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/CategoryResourceViewDateSource.h"

#include "library/LibraryPages.h"
#include "library/ResourceListDownloadItemView.h"
#include "library/ResourceViewController.h"
#include "library/VEResourceBrowserView.h"
#include "library/VEResourceItem.h"
#include "model/core/GlobalKeys.h"
#include "model/core/StringHelpers.h"
#include "model/project/CommonTimeline.h"
#include "model/resources/DownloadResInfo.h"
#include "model/core/GlobalData.h"
#include "platform/Bundle.h"
#include "platform/UsageStatistics.h"
#include "player/ResourceListPreviewPlayerViewController.h"
#include "toolkit/CustomPopUpButton.h"
#include "toolkit/CustomizeScroller.h"
#include "toolkit/EditMenu.h"
#include "toolkit/EditMenuItem.h"
#include "toolkit/ImageButton.h"
#include "toolkit/ResourceBackgroundView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Runs one category page: it builds the widgets, keeps the filtered resource list and answers the
// grid's callbacks from it. Grid rows are indexes into _items, so a change of the list is followed
// by a reload of the grid. The clicked resource is remembered by name, because its index shifts
// with the filter and the favourites. Favourites live in the owner's lists, reached through the
// member pointers of the category, and additions to the timeline go through the owner too.
const QString kFavorite = QStringLiteral("Favorite");

using platform::localized;

}  // namespace

CategoryResourceViewDateSource::CategoryResourceViewDateSource(LibraryCategory category, ResourceViewController* owner,
                                                               QObject* parent)
    : QObject(parent), _category(std::move(category)), _ownerView(owner)
{
    buildPage();
    buildContextMenu();
    if (_category.pack) {
        const platform::Bundle& bundle = platform::Bundle::mainBundle();
        const QString key = QString::fromLatin1(_category.pack->addressKey);
        setDownloadAddress(bundle.objectForLocalizedInfoDictionaryKey(key).toString(),
                           bundle.objectForLocalizedInfoDictionaryKey(key + QStringLiteral("SHA256")).toByteArray());
    }
}

CategoryResourceViewDateSource::~CategoryResourceViewDateSource()
{
    if (_pageView && !_pageView->parent())
        delete _pageView;
}

// --- Page -----------------------------------------------------------------------------------

void CategoryResourceViewDateSource::buildPage()
{
    _pageView = new ResourceBackgroundView;
    _pageView->setSliceName(QStringLiteral("resource_browse_background"));
    _pageView->setImageName(QStringLiteral("mainform"));
    _pageView->setDrawType(0);

    _titleField = new QLabel(localized(_category.pageTitle));
    _filterButton = new CustomPopUpButton;
    _filterButton->setFixedSize(110, 24);
    _filterButton->setAccessibleName(localized("Filter"));  // not by the filter it shows
    // Rows are added in the order of _category.filters, so a row number of the pop-up is also an
    // index into that vector. reloadData and chooseFilter depend on this.
    for (const LibraryCategory::Filter& filter : _category.filters)
        _filterButton->addItem(localized(filter.title), QByteArray(filter.action));
    connect(_filterButton, &QComboBox::activated, this, &CategoryResourceViewDateSource::chooseFilter);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 6, 10, 4);
    bar->addWidget(_titleField);
    bar->addStretch();
    bar->addWidget(_filterButton);

    _scrollArea = new QScrollArea;
    _scrollArea->setFrameShape(QFrame::NoFrame);
    _scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scrollArea->setVerticalScrollBar(new CustomizeScroller);
    _scrollArea->viewport()->setAutoFillBackground(false);
    _browserView = new VEResourceBrowserView;
    _browserView->setDataSource(this);
    _browserView->setDelegate(this);
    _browserView->setIsMultiSelecte(false);
    _scrollArea->setWidget(_browserView);
    // The page's background shows through the area and the grid (setWidget turned filling on).
    _scrollArea->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    _browserView->setAutoFillBackground(false);
    // Screen readers name the grid and its scroll bar after the page.
    _browserView->setAccessibleName(_titleField->text());
    _scrollArea->verticalScrollBar()->setAccessibleName(_titleField->text());

    auto* page = new QVBoxLayout(_pageView);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addLayout(bar);
    page->addWidget(_scrollArea, 1);

    if (const auto text = LibraryPages::filterTextColour())
        _filterButton->setTextColor(*text);
    // The page title and the tile captions share one colour; without a configured one both fall
    // back to a light grey.
    const QColor titleColour = LibraryPages::captionColour().value_or(QColor(0xE8, 0xEA, 0xED));
    _browserView->setTitleColor(titleColour);
    QPalette colours = _titleField->palette();
    colours.setColor(QPalette::WindowText, titleColour);
    _titleField->setPalette(colours);
}

void CategoryResourceViewDateSource::buildContextMenu()
{
    _editMenu = std::make_unique<EditMenu>();
    _editMenu->setDelegate(this);
    // Each row gets an id because editMenuWillOpen recognises rows by id and not by position.
    _editMenu->addItemWithTitle(localized("Apply"), this, &CategoryResourceViewDateSource::clickApplyToTimeline,
                                ApplyRow);
    // This title is provisional: editMenuWillOpen replaces it according to the selection.
    _editMenu->addItemWithTitle(localized("Remove from favorite"), this,
                                &CategoryResourceViewDateSource::clickAddToFavorite, FavoriteRow);
    if (!_category.isTransition)
        return;
    _editMenu->addSeparator();
    _editMenu->addItemWithTitle(localized("Apply to All"), this, &CategoryResourceViewDateSource::clickApplyToAll,
                                ApplyToAllRow);
    _editMenu->addSeparator();
    _editMenu->addItemWithTitle(localized("Random"), this,
                                &CategoryResourceViewDateSource::clickRandomTransitionToTimeline, RandomRow);
}

// --- List -----------------------------------------------------------------------------------

void CategoryResourceViewDateSource::reloadData()
{
    // The index is -1 while the pop-up has no rows; the null value then keeps all resources.
    const int row = _filterButton->currentIndex();
    fillList(row >= 0 ? _category.filters[row].value : nullptr);
    _browserView->setHasAddButton(true);
    _browserView->reloadData();
    // Has to come after fillList, because it searches the new _items for the remembered name.
    reselectByName();
    if (_category.clearsPreviewOnReload)
        clearPreview();
}

// With a value, the model's resources of the category's type in the model's order that are
// favourites ("Favorite") or of that source category; without one, all of them.
void CategoryResourceViewDateSource::fillList(const char* value)
{
    const CommonResourceList all = CommonTimeline::defaultCommonTimeline().allResourcesByType(_category.type);
    // Null is handled before the conversion below, which would turn it into an empty string and
    // compare that with the source categories.
    if (!value) {
        _items = all;
        return;
    }
    const QString filter = QString::fromLatin1(value);
    _items.clear();
    for (const std::shared_ptr<CommonResource>& resource : all) {
        // "Favorite" is matched by resource name against the owner's list, any other value by
        // source category. "Common", for instance, keeps the resources whose resourceCategory() is
        // "Common".
        if (filter == kFavorite ? isFavoriteResource(resource->name()) : resource->resourceCategory() == filter)
            _items.append(resource);
    }
}

void CategoryResourceViewDateSource::filterBySourceForType(const QString& value)
{
    // The temporary byte array lives until the end of this statement, so the pointer is good for
    // the whole of fillList. Filter values have to fit Latin-1, since they are converted both
    // ways.
    fillList(value.toLatin1().constData());
    _browserView->reloadData();
}

void CategoryResourceViewDateSource::setSelectedMenuState(int index)
{
    // Setting the row from code does not emit activated, so chooseFilter is not entered a second
    // time.
    if (index >= 0 && index < _filterButton->count())
        _filterButton->setCurrentIndex(index);
}

void CategoryResourceViewDateSource::chooseFilter(int index)
{
    if (index < 0 || index >= int(_category.filters.size()))
        return;
    // The row is set first because reloadData, used below for a null value, reads the filter from
    // the pop-up and not from this index.
    setSelectedMenuState(index);
    if (const char* value = _category.filters[index].value)
        filterBySourceForType(QString::fromLatin1(value));
    else
        reloadData();
    // filterBySourceForType reloads the grid without restoring the selection, so that branch needs
    // this call; after reloadData it repeats the same result.
    reselectByName();
    clearPreview();
}

void CategoryResourceViewDateSource::reselectByName()
{
    // The first resource with the remembered name wins. If the name is empty or filtered out, the
    // grid's selection is emptied but _selectedResourceName stays. A resource picked under "All"
    // therefore loses its selection under a filter that drops it, and is selected again on the
    // return to "All".
    for (int i = 0; i < _items.size(); ++i) {
        if (!_selectedResourceName.isEmpty() && _items[i]->name() == _selectedResourceName) {
            _browserView->setResourceSelectedIndexs({i});
            return;
        }
    }
    _browserView->setResourceSelectedIndexs({});
}

void CategoryResourceViewDateSource::clearAllResouces()
{
    // The chosen filter and the remembered name are left alone, so a later reloadData can bring
    // back both the list and the selection.
    _items.clear();
    _browserView->reloadData();
}

void CategoryResourceViewDateSource::removeAllSelectedState()
{
    _browserView->deleteAllSelectedItem();
}

void CategoryResourceViewDateSource::clearPreview() const
{
    ResourceListPreviewPlayerViewController::controller().clearPlayer();
}

// --- Favourites -----------------------------------------------------------------------------

QStringList* CategoryResourceViewDateSource::favoriteList() const
{
    // Hands out the address of the list that the owner returns by reference, so edits through the
    // pointer change the owner's own list. Null without an owner. The parentheses around the
    // member access are needed, because a call binds tighter than ->*.
    return _ownerView ? &(_ownerView->*_category.favorites)() : nullptr;
}

bool CategoryResourceViewDateSource::isFavoriteResource(const QString& name) const
{
    const QStringList* favorites = favoriteList();
    return favorites && favorites->contains(name);
}

int CategoryResourceViewDateSource::firstSelectedIndex() const
{
    const QList<int> selection = _browserView->resourceSelectedIndexs();
    // An empty selection gives -1, which isValidIndex refuses, so callers need just that one test.
    return selection.isEmpty() ? -1 : selection.first();
}

bool CategoryResourceViewDateSource::isSelectedFavorite() const
{
    const int index = firstSelectedIndex();
    return isValidIndex(index) && isFavoriteResource(_items[index]->name());
}

void CategoryResourceViewDateSource::clickAddToFavorite(EditMenuItem* sender)
{
    const int index = firstSelectedIndex();
    QStringList* favorites = favoriteList();
    // A non-null list also proves that there is an owner, which the save call further down relies
    // on.
    if (!isValidIndex(index) || !favorites) {
        reloadData();
        return;
    }
    const QString name = _items[index]->name();
    // The tag holds what editMenuWillOpen found when the menu opened: 1 for a favourite, 0 for
    // none. A null sender counts as a request to add.
    if (sender && sender->tag() != 0) {
        favorites->removeAll(name);
    } else if (!favorites->contains(name)) {
        // Reached just for a name not yet in the list, so names stay unique and the usage count
        // does not rise for a repeated request.
        favorites->append(name);
        if (_category.favoriteUsageKey)
            platform::UsageStatistics::current().autoCreatedIncreaseDataCollect(
                QString::fromLatin1(_category.favoriteUsageKey), name);
    }
    (_ownerView->*_category.saveFavorites)();
    // The list is refilled because a resource that was just removed no longer belongs under the
    // "Favorite" filter, and because the favourite flag is put on an item when it is built.
    reloadData();
}

// --- Context menu ---------------------------------------------------------------------------

void CategoryResourceViewDateSource::editMenuWillOpen(EditMenu* menu)
{
    const bool hasSelection = !_browserView->resourceSelectedIndexs().isEmpty();
    for (int i = 0; i < menu->menuItemCount(); ++i) {
        EditMenuItem* item = menu->menuItemAtIndex(i);
        switch (item->id()) {
        case FavoriteRow:
            // The tag serves twice: for the title on the next line and, after the click, for
            // clickAddToFavorite, which uses it to choose between removing and adding.
            item->setTag(isSelectedFavorite() ? 1 : 0);
            item->setTitle(localized(item->tag() ? "Remove from favorite" : "Add to favorite"));
            item->setIsEnable(hasSelection);
            break;
        case ApplyRow:
        case ApplyToAllRow: item->setIsEnable(hasSelection); break;
        // Enabled without a selection, because the random action hands the owner no resource.
        case RandomRow: item->setIsEnable(true); break;
        default: item->setIsEnable(!_category.isTransition); break;
        }
    }
}

void CategoryResourceViewDateSource::clickApplyToTimeline()
{
    addResources(_browserView->resourceSelectedIndexs());
}

void CategoryResourceViewDateSource::addResources(const QList<int>& indexes)
{
    // Indexes outside the list are dropped without notice and the others keep their order: with 3
    // resources, {0, 7, 2} sends resources 0 and 2. If none is left, the owner is not called.
    CommonResourceList resources;
    for (int index : indexes) {
        if (isValidIndex(index))
            resources.append(_items[index]);
    }
    if (!resources.isEmpty() && _ownerView)
        _ownerView->addResourcesToTimeLine(resources, TrackType::Video);
}

void CategoryResourceViewDateSource::clickApplyToAll()
{
    // Only the first selected resource is applied, since the call takes a single transition.
    const int index = firstSelectedIndex();
    if (isValidIndex(index) && _ownerView)
        _ownerView->addTransitionApplyToAllTimeLine(_items[index], false);
}

void CategoryResourceViewDateSource::clickRandomTransitionToTimeline()
{
    // A null resource goes together with the flag set to true; clickApplyToAll passes a resource
    // and false.
    if (_ownerView)
        _ownerView->addTransitionApplyToAllTimeLine(nullptr, true);
}

// --- Grid data source and delegate ----------------------------------------------------------

int CategoryResourceViewDateSource::numberOfRowsInBrowserView(VEResourceBrowserView*)
{
    return int(_items.size());
}

std::unique_ptr<VEResourceItem> CategoryResourceViewDateSource::mediaBrowserObjectValueForRow(VEResourceBrowserView*,
                                                                                              int row)
{
    if (!isValidIndex(row))
        return nullptr;
    const std::shared_ptr<CommonResource>& resource = _items[row];
    auto item = std::make_unique<VEResourceItem>(resource->name(), resource->image());
    item->setCommonResoure(resource);
    // The flag is a snapshot taken here, so a change of the favourites shows up only in items
    // built afterwards.
    item->setIsFavorite(isFavoriteResource(resource->name()));
    // The fraction is cut off, not rounded: 2.9 becomes 2. A resource without a duration gives 0.
    const qint64 seconds = qint64(resource->property().value(kMediaDurationKey).toDouble());
    // The two-argument form of arg fills both places in one pass, so a resource name that itself
    // contains "%2" is left intact.
    item->setResourceTip(QStringLiteral("%1\n%2").arg(resource->name(), timeFormat(seconds)));
    return item;
}

bool CategoryResourceViewDateSource::mediaBrowserWillClickResourceItem(VEResourceBrowserView*, int index)
{
    // Index -1 belongs to no resource and is reported to the owner as a loss of focus; the click
    // goes ahead in either case.
    if (index == -1 && _ownerView)
        _ownerView->resourceViewBrowserLossFocus();
    return true;
}

void CategoryResourceViewDateSource::mediaBrowserDidSelectedRowAtIndex(VEResourceBrowserView*, int index)
{
    if (!isValidIndex(index))
        return;
    // This is the one place that sets the name reselectByName looks for. The handlers for double
    // and right clicks leave it as it is.
    _selectedResourceName = _items[index]->name();
    LibraryPages::postSelectedToPlay(_items[index]);
}

void CategoryResourceViewDateSource::mediaBrowserDoubleClickResourceItem(VEResourceBrowserView*, int index)
{
    if (isValidIndex(index))
        LibraryPages::postSelectedToPlay(_items[index], true);
}

void CategoryResourceViewDateSource::mediaBrowserRightMouseHitSelectedItems(VEResourceBrowserView*,
                                                                            const QPoint& globalPos,
                                                                            const QList<int>& hitItems)
{
    // The null post goes out first, so a right click that hits no tile leaves no resource posted.
    // Otherwise the last hit follows: for {1, 4} that is row 4.
    LibraryPages::postSelectedToPlay(nullptr);
    if (!hitItems.isEmpty() && isValidIndex(hitItems.last()))
        LibraryPages::postSelectedToPlay(_items[hitItems.last()]);
    // The rows of the menu follow the grid's own selection, which editMenuWillOpen reads, and not
    // hitItems.
    _editMenu->popUpAtPoint(globalPos);
}

void CategoryResourceViewDateSource::mediaBrowserAddResourcesAtIndexToTimeLine(VEResourceBrowserView*,
                                                                               const QList<int>& indexes)
{
    addResources(indexes);
}

void CategoryResourceViewDateSource::mediaBrowserStartPlayRect(VEResourceBrowserView* view, const QRect& rect,
                                                               int index)
{
    ResourceListPreviewPlayerViewController& preview = ResourceListPreviewPlayerViewController::controller();
    // The shared player is stopped and detached before the index is checked, so an invalid index
    // still ends the playback on the previous tile.
    preview.stop();
    preview.setSuperview(nullptr, QRect());
    if (!isValidIndex(index))
        return;
    preview.setResource(_items[index]->resourceStream());
    preview.play();
    preview.setSuperview(view, rect);
    view->addButton()->raise();  // the tile's add button stays over its picture
}

void CategoryResourceViewDateSource::mediaBrowserStopPlayResourceAtIndex(VEResourceBrowserView*, int)
{
    clearPreview();
}

// --- Download tile --------------------------------------------------------------------------

void CategoryResourceViewDateSource::setDownloadAddress(const QString& address, const QByteArray& digest)
{
    _downloadAddress = address;
    _downloadDigest = digest;
}

QString CategoryResourceViewDateSource::downloadFolder() const
{
    if (!_category.pack)
        return {};
    return ApplicationSupportFolder() + QLatin1Char('/') + QLatin1String(_category.pack->folder) + QLatin1Char('/')
           + QLatin1String(_category.pack->subfolder);
}

bool CategoryResourceViewDateSource::isPackDownloaded() const
{
    return _category.pack && IsDownloadResFlagSet(QString::fromLatin1(_category.pack->downloadedFlag));
}

// A category without a configured address shows no tile that could only fail.
bool CategoryResourceViewDateSource::mediaBrowserIsDisplayDownloadResourceView(VEResourceBrowserView*)
{
    return _category.pack && !_downloadAddress.isEmpty() && !isPackDownloaded();
}

void CategoryResourceViewDateSource::mediaBrowserAddDownloadResourceView(VEResourceBrowserView* view, const QRect& rect)
{
    // Tested again here, so a call made once the pack is installed creates no tile.
    if (!mediaBrowserIsDisplayDownloadResourceView(view))
        return;
    // One tile is made and then reused. Later calls only move it to the given view and rectangle;
    // its address, digest and target folder stay as set on creation, so a later setDownloadAddress
    // does not reach an existing tile.
    if (!_resourceListDownloadItemView) {
        _resourceListDownloadItemView = new ResourceListDownloadItemView(rect, view);
        _resourceListDownloadItemView->setResType(_category.type);
        _resourceListDownloadItemView->setDownloadOnlineUrlPath(_downloadAddress);
        _resourceListDownloadItemView->setDownloadDigest(_downloadDigest);
        _resourceListDownloadItemView->setDownloadDstPath(downloadFolder());
        _resourceListDownloadItemView->setDelegate(this);
        if (const auto colour = LibraryPages::captionColour())
            _resourceListDownloadItemView->setTitleColor(*colour);
    } else {
        _resourceListDownloadItemView->setParent(view);
        _resourceListDownloadItemView->setGeometry(rect);
    }
    // Needed in both cases: a child added to a visible parent starts hidden, and a widget is
    // hidden when its parent changes.
    _resourceListDownloadItemView->show();
}

void CategoryResourceViewDateSource::resourceListDownloadDidFinished(ResourceListDownloadItemView* item)
{
    // Ignores a tile other than the current one, and with it a second report from a tile already
    // dropped below.
    if (!_category.pack || item != _resourceListDownloadItemView)
        return;
    // Recorded before the reloads below, so that mediaBrowserIsDisplayDownloadResourceView already
    // answers false and no new tile is made.
    SetDownloadResFlag(QString::fromLatin1(_category.pack->downloadedFlag));
    // Cleared before the deletion is scheduled, so that nothing here can reach the old tile again;
    // the parameter still serves for the two calls that follow.
    _resourceListDownloadItemView = nullptr;
    item->hide();
    item->deleteLater();  // it is still telling us
    if (_category.pack->rerunsFilter)
        chooseFilter(_filterButton->currentIndex());
    // Has to precede reloadData, which fills the list from the model and would otherwise show it
    // without the new pack's resources.
    CommonTimeline::defaultCommonTimeline().reInitResourceWithResourceType(_category.type);
    reloadData();
}
