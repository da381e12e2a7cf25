// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/MainWindow.h"
#include "timeline/TimelineLibraryDelegate.h"

#include <array>
#include <memory>

class CategoryResourceViewDateSource;
class MediaResourceViewDateSource;
class PlayerViewController;
class QAbstractButton;
class ResourceViewController;
class ResourceViewControllerDelegate;
class ResourceViewPreviewDelegate;

// The library's pages in the main window, as its controller hosts them: the media list's
// page and a page for each built-in category (titles, effects, picture-in-picture,
// transitions, intros), one shown at a time as the category buttons choose, with their data
// sources and the resource view controller with its `delegate` (the main window's controller)
// and its `previewDelegate` (the preview's host). A recording the media page waits for plays in
// `preview`. It serves the timeline's request to clear the library's selection
// (TimelineLibraryDelegate). The pages leave the window before their data sources go with the
// host. Main thread only.
class LibraryHost : public TimelineLibraryDelegate {
public:
    LibraryHost(MainWindow& window, PlayerViewController& preview, ResourceViewControllerDelegate& delegate,
                ResourceViewPreviewDelegate& previewDelegate);
    ~LibraryHost() override;
    LibraryHost(const LibraryHost&) = delete;
    LibraryHost& operator=(const LibraryHost&) = delete;

    MediaResourceViewDateSource* mediaResourceDataSource() const { return _mediaResourceDataSource.get(); }
    // The data source of a category's page other than the media page (null for Media).
    CategoryResourceViewDateSource* categoryDataSource(MainWindow::Category category) const
    {
        return _categoryDataSources[category].get();
    }

    // Shows the category's page; a click on the lit button keeps it lit, clears the page's
    // selection and gives the preview back to the timeline. `sender` is the button, whose state
    // the click has already toggled (null: that category's button).
    void clickResource(MainWindow::Category category, QAbstractButton* sender);
    void showMediaResource(QAbstractButton* sender = nullptr);
    // Clears the selection of each category whose button is on.
    void removeResourceSelectedState() override;
    // A lit category button opens its page again.
    void performOpenResourcePage(QAbstractButton* sender);
    MainWindow::Category shownCategory() const;
    void reloadShownResourcePage();
    // Shows the media page, which lists the new files; a recording the media page waits for
    // is selected and shown in the preview.
    void recordFileAdddComplete();
    // Every page lets go of its resources (the program ends).
    void clearAllResouces();

private:
    // Switches every category button but `sender` off.
    void resetResourceButtonState(QAbstractButton* sender);
    void showResourcePage(MainWindow::Category category);
    void clearCategorySelection(MainWindow::Category category);

    MainWindow* _window;
    PlayerViewController& _preview;
    std::unique_ptr<ResourceViewController> _resourceViewController;
    std::unique_ptr<MediaResourceViewDateSource> _mediaResourceDataSource;
    std::array<std::unique_ptr<CategoryResourceViewDateSource>, MainWindow::CategoryCount> _categoryDataSources;
};
