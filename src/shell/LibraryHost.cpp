// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/LibraryHost.h"

#include "library/EffectResourceViewDateSource.h"
#include "library/IntroResourceViewDateSource.h"
#include "library/MediaResourceViewDateSource.h"
#include "library/PIPResourceViewDateSource.h"
#include "library/ResourceViewController.h"
#include "library/TitleResourceViewDateSource.h"
#include "library/TransitionResourceViewDateSource.h"
#include "player/PlayerViewController.h"
#include "toolkit/ImageButton.h"
#include "toolkit/ResourceBackgroundView.h"

#include <QStackedWidget>

// The library's pages, in the order of the category buttons: the media list's page, then
// the built-in categories'.
LibraryHost::LibraryHost(MainWindow& window, PlayerViewController& preview, ResourceViewControllerDelegate& delegate,
                         ResourceViewPreviewDelegate& previewDelegate)
    : _window(&window), _preview(preview)
{
    // The controller is made before the data sources because each of them is given a pointer to
    // it.
    _resourceViewController = std::make_unique<ResourceViewController>();
    ResourceViewController* owner = _resourceViewController.get();
    _resourceViewController->setDelegate(&delegate);
    _resourceViewController->setPreviewDelegate(&previewDelegate);
    _mediaResourceDataSource = std::make_unique<MediaResourceViewDateSource>(owner);
    _categoryDataSources[MainWindow::Title] = std::make_unique<TitleResourceViewDateSource>(owner);
    _categoryDataSources[MainWindow::Effect] = std::make_unique<EffectResourceViewDateSource>(owner);
    _categoryDataSources[MainWindow::PIP] = std::make_unique<PIPResourceViewDateSource>(owner);
    _categoryDataSources[MainWindow::Transition] = std::make_unique<TransitionResourceViewDateSource>(owner);
    _categoryDataSources[MainWindow::Intro] = std::make_unique<IntroResourceViewDateSource>(owner);
    // The order of adding fixes each page's index in the stack, and that index has to equal the
    // category's value: showResourcePage() passes a category as an index and shownCategory() casts
    // the index back. The media page therefore goes in first.
    _window->resourceBox()->addWidget(_mediaResourceDataSource->mediaResourceView());
    // Each slot after Media is dereferenced here, so a category added to the enumeration needs its
    // data source made above.
    for (int category = MainWindow::Media + 1; category < MainWindow::CategoryCount; ++category)
        _window->resourceBox()->addWidget(_categoryDataSources[category]->pageView());
}

LibraryHost::~LibraryHost()
{
    // Both delegates are taken away first, so the controller has none to call while the pages and
    // data sources are torn down.
    _resourceViewController->setDelegate(nullptr);
    _resourceViewController->setPreviewDelegate(nullptr);
    // The media page leaves the window first: its data source deletes it along with itself.
    _mediaResourceDataSource->mediaResourceView()->setParent(nullptr);
    _mediaResourceDataSource.reset();
    // A parent widget deletes its children, so each page is taken from the window before its data
    // source goes. The sources are reset here, while the controller they were given still exists.
    for (auto& category : _categoryDataSources) {
        // The Media slot of this array is never filled, as the media page has its own data source.
        if (category)
            category->pageView()->setParent(nullptr);
        category.reset();
    }
}

void LibraryHost::clickResource(MainWindow::Category category, QAbstractButton* sender)
{
    if (category == MainWindow::Media) {
        showMediaResource(sender);
        return;
    }
    QAbstractButton* button = sender ? sender : _window->resourceButton(category);
    if (button->isChecked()) {
        clearCategorySelection(category);
        _resourceViewController->resourceViewBrowserLossFocus();
    } else {
        // A button found off is switched back on, so choosing a category leaves its button lit.
        button->setChecked(true);
    }
    resetResourceButtonState(button);
    showResourcePage(category);
}

// Unlike the other categories, Media keeps its selection when its button is clicked again: the
// page is only shown and reloaded.
void LibraryHost::showMediaResource(QAbstractButton* sender)
{
    QAbstractButton* button = sender ? sender : _window->resourceButton(MainWindow::Media);
    if (!button->isChecked())
        button->setChecked(true);
    resetResourceButtonState(button);
    showResourcePage(MainWindow::Media);
}

void LibraryHost::resetResourceButtonState(QAbstractButton* sender)
{
    for (int category = 0; category < MainWindow::CategoryCount; ++category) {
        ImageButton* button = _window->resourceButton(MainWindow::Category(category));
        if (button != sender)
            button->setChecked(false);
    }
}

void LibraryHost::removeResourceSelectedState()
{
    // Goes by the buttons and not by the page in the stack, so a page whose button is off keeps
    // its selection.
    for (int category = 0; category < MainWindow::CategoryCount; ++category) {
        if (_window->resourceButton(MainWindow::Category(category))->isChecked())
            clearCategorySelection(MainWindow::Category(category));
    }
}

void LibraryHost::performOpenResourcePage(QAbstractButton* sender)
{
    for (int category = 0; category < MainWindow::CategoryCount; ++category) {
        // The button is already on, so for a category other than Media clickResource() takes its
        // checked branch: the selection is cleared before the page is reloaded. An unlit button,
        // or one that belongs to no category, does nothing.
        if (sender == _window->resourceButton(MainWindow::Category(category)) && sender->isChecked())
            clickResource(MainWindow::Category(category), sender);
    }
}

MainWindow::Category LibraryHost::shownCategory() const
{
    return MainWindow::Category(_window->resourceBox()->currentIndex());
}

void LibraryHost::recordFileAdddComplete()
{
    // Comes first because it reloads the media list, and the recording's resource is looked up in
    // that page afterwards.
    showMediaResource();
    // With no recording waited for, showing the reloaded page is all there is to do.
    if (_mediaResourceDataSource->recordResourceFile().isEmpty())
        return;
    if (const std::shared_ptr<CommonResource> recorded = _mediaResourceDataSource->selectedRecordResource())
        _preview.setPlayerResource(recorded->resourceStream(),
                                   {.begin = 0, .length = -1, .seek = 0, .autoPlay = false});
    // Cleared even when no resource was found for the recording, so files added later do not go
    // through the preview step again.
    _mediaResourceDataSource->setRecordResourceFile({});
    _mediaResourceDataSource->makeBrowseControllerFirstResponder();
}

// Showing a page also reloads its data. Media is handled apart here and in
// clearCategorySelection() because its slot in _categoryDataSources is null.
void LibraryHost::showResourcePage(MainWindow::Category category)
{
    _window->resourceBox()->setCurrentIndex(category);
    if (category == MainWindow::Media)
        _mediaResourceDataSource->reloadData();
    else
        _categoryDataSources[category]->reloadData();
}

void LibraryHost::reloadShownResourcePage()
{
    // Passing the current index leaves the same page in front, so what remains is the reload.
    showResourcePage(MainWindow::Category(_window->resourceBox()->currentIndex()));
}

void LibraryHost::clearCategorySelection(MainWindow::Category category)
{
    if (category == MainWindow::Media)
        _mediaResourceDataSource->removeAllSelectedState();
    else
        _categoryDataSources[category]->removeAllSelectedState();
}

void LibraryHost::clearAllResouces()
{
    _mediaResourceDataSource->clearAllResouces();
    for (auto& category : _categoryDataSources) {
        if (category)
            category->clearAllResouces();
    }
}
