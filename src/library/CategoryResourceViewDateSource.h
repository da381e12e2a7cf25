// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/ResourceListDownloadItemViewDelegate.h"
#include "library/VEResourceBrowserViewDataSource.h"
#include "library/VEResourceBrowserViewDelegate.h"
#include "model/resources/CommonResource.h"
#include "toolkit/EditMenuDelegate.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CustomPopUpButton;
class EditMenu;
class EditMenuItem;
class QLabel;
class QScrollArea;
class ResourceBackgroundView;
class ResourceListDownloadItemView;
class ResourceViewController;
class VEResourceBrowserView;

// What sets one library category apart from the others: its row of the member table.
struct LibraryCategory {
    // One row of the filter pop-up: the action it stands for, its title (a strings-table
    // key) and the resources it keeps: a source category (CommonResource::resourceCategory),
    // "Favorite" for the favourites list, or nullptr for everything.
    struct Filter {
        const char* action;
        const char* title;
        const char* value;
    };
    // The extra resource pack a category may download.
    struct Pack {
        const char* downloadedFlag;  // flag of DownloadResInfo
        const char* addressKey;      // key of the bundle's localised Info dictionary
        const char* folder;          // below the support folder,
        const char* subfolder;       // then the folder the pack is unpacked into
        bool rerunsFilter;           // the filter's action runs again after the download
    };

    ResourceType type;
    const char* pageTitle;
    std::vector<Filter> filters;
    QStringList& (ResourceViewController::*favorites)();
    bool (ResourceViewController::*saveFavorites)();
    // Usage-statistics item counted when a favourite is added; nullptr: none.
    const char* favoriteUsageKey;
    // Transitions also offer "Apply to All" and "Random".
    bool isTransition;
    // Whether a reload and a filter change clear the shared tile preview.
    bool clearsPreviewOnReload;
    // The downloadable pack; nullptr: none.
    const Pack* pack = nullptr;
};

// The page of one built-in library category (effects, titles, transitions, intros and
// credits, picture-in-picture objects): title, filter pop-up and a single-select grid of the
// model's resources of the category's type, narrowed to a source category or to the user's
// favourites (kept by name in the owner's lists). A click posts the resource for the preview
// (ResourceDidSelectedToPlayNotification; a double click asks to start playing), resting the
// pointer on a thumbnail plays the resource there in the shared tile preview, and the
// context menu applies the selection to the timeline through the owner or toggles it as a
// favourite. A category with a pack whose address is configured shows the download tile in
// the grid's last cell until the pack is installed; then it records the pack
// (DownloadResInfo), drops the tile and shows the new resources. The members of the family
// differ only by their LibraryCategory. Main thread only.
class CategoryResourceViewDateSource : public QObject,
                                       public VEResourceBrowserViewDataSource,
                                       public VEResourceBrowserViewDelegate,
                                       public EditMenuDelegate,
                                       public ResourceListDownloadItemViewDelegate {
    Q_OBJECT
public:
    ~CategoryResourceViewDateSource() override;

    const LibraryCategory& category() const { return _category; }
    // The page, coloured by the application settings. Owned by whoever shows it; deleted
    // with this object while it has no parent.
    ResourceBackgroundView* pageView() const { return _pageView; }
    VEResourceBrowserView* browserView() const { return _browserView; }
    CustomPopUpButton* filterButton() const { return _filterButton; }
    EditMenu* contextMenu() const { return _editMenu.get(); }
    QLabel* titleField() const { return _titleField; }
    // The resources the grid shows, in the model's order.
    const CommonResourceList& items() const { return _items; }
    QString selectedResourceName() const { return _selectedResourceName; }

    // Fills the list through the chosen filter and reloads the grid.
    void reloadData();
    void clearAllResouces();
    void removeAllSelectedState();
    // Makes filter row `index` the chosen one (an index outside the rows is ignored).
    void setSelectedMenuState(int index);
    // Keeps the resources of the filter value (a source category or "Favorite") and reloads
    // the grid.
    void filterBySourceForType(const QString& value);
    // Whether the resource named `name` is one of the category's favourites.
    bool isFavoriteResource(const QString& name) const;
    // Whether the first selected resource is a favourite.
    bool isSelectedFavorite() const;

    // Grid data source and delegate.
    int numberOfRowsInBrowserView(VEResourceBrowserView* view) override;
    std::unique_ptr<VEResourceItem> mediaBrowserObjectValueForRow(VEResourceBrowserView* view, int row) override;
    bool mediaBrowserWillClickResourceItem(VEResourceBrowserView* view, int index) override;
    void mediaBrowserDidSelectedRowAtIndex(VEResourceBrowserView* view, int index) override;
    void mediaBrowserDoubleClickResourceItem(VEResourceBrowserView* view, int index) override;
    void mediaBrowserRightMouseHitSelectedItems(VEResourceBrowserView* view, const QPoint& globalPos,
                                                const QList<int>& hitItems) override;
    void mediaBrowserAddResourcesAtIndexToTimeLine(VEResourceBrowserView* view, const QList<int>& indexes) override;
    void mediaBrowserStartPlayRect(VEResourceBrowserView* view, const QRect& rect, int index) override;
    void mediaBrowserStopPlayResourceAtIndex(VEResourceBrowserView* view, int index) override;
    bool mediaBrowserIsDisplayDownloadResourceView(VEResourceBrowserView* view) override;
    void mediaBrowserAddDownloadResourceView(VEResourceBrowserView* view, const QRect& rect) override;

    // The pack's address and SHA-256 digest (hexadecimal, may be empty); read from the
    // bundle's Info dictionary (the digest under the address key followed by "SHA256").
    QString downloadAddress() const { return _downloadAddress; }
    void setDownloadAddress(const QString& address, const QByteArray& digest);
    // The folder the pack is unpacked into.
    QString downloadFolder() const;
    // The tile while it is shown, else null.
    ResourceListDownloadItemView* downloadItemView() const { return _resourceListDownloadItemView; }
    void resourceListDownloadDidFinished(ResourceListDownloadItemView* item) override;

    void editMenuWillOpen(EditMenu* menu) override;

public slots:
    // The context menu's actions.
    void clickApplyToTimeline();
    // Sender tag 1 removes the selection's first resource from the favourites, 0 adds it.
    void clickAddToFavorite(EditMenuItem* sender);
    void clickApplyToAll();
    void clickRandomTransitionToTimeline();

protected:
    CategoryResourceViewDateSource(LibraryCategory category, ResourceViewController* owner, QObject* parent);

private:
    // The context menu's rows, by id.
    enum MenuRow { ApplyRow = 1, FavoriteRow, ApplyToAllRow, RandomRow };

    void buildPage();
    void buildContextMenu();
    void chooseFilter(int index);
    void fillList(const char* value);
    void reselectByName();
    void clearPreview() const;
    void addResources(const QList<int>& indexes);
    QStringList* favoriteList() const;
    bool isValidIndex(int index) const { return index >= 0 && index < _items.size(); }
    int firstSelectedIndex() const;

    const LibraryCategory _category;
    ResourceViewController* _ownerView;
    ResourceBackgroundView* _pageView = nullptr;
    QLabel* _titleField = nullptr;
    CustomPopUpButton* _filterButton = nullptr;
    QScrollArea* _scrollArea = nullptr;
    VEResourceBrowserView* _browserView = nullptr;
    std::unique_ptr<EditMenu> _editMenu;
    bool isPackDownloaded() const;

    CommonResourceList _items;
    QString _selectedResourceName;
    QString _downloadAddress;
    QByteArray _downloadDigest;
    ResourceListDownloadItemView* _resourceListDownloadItemView = nullptr;
};
