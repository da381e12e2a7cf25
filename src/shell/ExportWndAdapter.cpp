// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ExportWndAdapter.h"

#include "dvd/DVDExportSteps.h"
#include "dvd/DVDPageViewController.h"
#include "export/ExportWndController.h"
#include "sharing/FacebookControl.h"
#include "sharing/FacebookViewController.h"
#include "sharing/UploadExportSteps.h"
#include "sharing/YouTubeControl.h"
#include "sharing/YoutubePageViewController.h"
#include "shell/ExportWndDelegate.h"
#include "shell/VETimeLineDataCollect.h"

#include <QAction>

// Builds the export window with its DVD, YouTube and Facebook pages, then stands between that
// window and the shell. Calls from the shell go down to _controller, while the controller's
// reports come back through the private ExportDelegate overrides and go on to _delegate, if one is
// set. The step objects are owned here and the controller gets plain pointers to them, so they are
// attached once built and detached again before they are destroyed.
ExportWndAdapter::ExportWndAdapter()
    : _controller(std::make_unique<ExportWndController>()),
      _dvdSteps(std::make_unique<DVDExportSteps>(_controller.get()))
{
    _controller->setExportDelegate(this);
    auto* dvdPage = new DVDPageViewController(_controller.get());
    dvdPage->setDelegate(_controller.get());
    // Qt shows a child widget together with its parent unless it was explicitly hidden, so without
    // this the page would appear as soon as the window does. The other two pages are hidden for
    // the same reason.
    dvdPage->hide();
    _controller->setDVDPage(dvdPage);
    _controller->setDVDSteps(_dvdSteps.get());

    auto* youtubePage = new YoutubePageViewController(
        sharing::OAuthEndpoints::fromSettings(sharing::SignInParameters::youtube().settingsPrefix), _controller.get());
    youtubePage->hide();
    _controller->setYoutubePage(youtubePage);
    // The upload steps take the YouTube page in their constructor, so that page has to exist by
    // now. The Facebook page joins the same steps object afterwards through setFacebook().
    _uploadSteps =
        std::make_unique<UploadExportSteps>(*_controller, youtubePage, std::make_unique<sharing::YouTubeControl>());
    _controller->setUploadSteps(_uploadSteps.get());

    auto* facebookPage = new FacebookViewController(
        sharing::OAuthEndpoints::fromSettings(sharing::SignInParameters::facebook().settingsPrefix), _controller.get());
    facebookPage->hide();
    _controller->setFacebookPage(facebookPage);
    _uploadSteps->setFacebook(facebookPage, std::make_unique<sharing::FacebookControl>());
}

ExportWndAdapter::~ExportWndAdapter()
{
    // Members are destroyed in reverse order of declaration: the upload steps, the DVD steps, then
    // the controller. The controller therefore outlives both steps objects, and clearing its
    // pointers first keeps it from reaching them, or this half-destroyed adapter, in the meantime.
    _controller->setExportDelegate(nullptr);
    _controller->setDVDSteps(nullptr);
    _controller->setUploadSteps(nullptr);
}

QWidget* ExportWndAdapter::window() const
{
    return _controller.get();
}

ExportType ExportWndAdapter::exportType() const
{
    return _controller->exportType();
}

// A page is there once its toolbar item shows (the pages of other folders plug in later).
bool ExportWndAdapter::hasPage(ExportType type) const
{
    // A type outside these five, such as ExportType::None, leaves the identifier a null string.
    const QString identifier = type == ExportType::Formats    ? ExportWndController::FormatsItemIdentifier
                               : type == ExportType::Devices  ? ExportWndController::DevicesItemIdentifier
                               : type == ExportType::YouTube  ? ExportWndController::YoutubeItemIdentifier
                               : type == ExportType::Facebook ? ExportWndController::FacebookItemIdentifier
                               : type == ExportType::DVD      ? ExportWndController::DVDItemIdentifier
                                                              : QString();
    const QAction* item = _controller->itemWithIdentifier(identifier);
    // QAction::isVisible() reads the action's own flag, so the answer does not depend on the
    // window being on screen.
    return item && item->isVisible();
}

void ExportWndAdapter::freshUI()
{
    _controller->freshUI();
}

bool ExportWndAdapter::isExportFinished() const
{
    return _controller->isExportFinished();
}

bool ExportWndAdapter::getPageEnable() const
{
    return _controller->getPageEnable();
}

void ExportWndAdapter::quitExport()
{
    _controller->quitExport();
}

void ExportWndAdapter::showFormatPage()
{
    _controller->showFormatPage();
}

void ExportWndAdapter::showDevicesPage()
{
    _controller->showDevicesPage();
}

void ExportWndAdapter::showYoutubePage()
{
    _controller->showYoutubePage();
}

void ExportWndAdapter::showDVDPage()
{
    _controller->showDVDPage();
}

void ExportWndAdapter::showFacebookPage()
{
    _controller->showFacebookPage();
}

void ExportWndAdapter::timelineDataCollect()
{
    // Handled here by the shared collector; _delegate is not told.
    VETimeLineDataCollect::shareTimeLineDataCollect().doTimeLineDataCollect();
}

void ExportWndAdapter::exportDidStart()
{
    if (_delegate)
        _delegate->exportDidStart(this);
}

void ExportWndAdapter::exportDidCanceled()
{
    if (_delegate)
        _delegate->exportDidCanceled(this);
}

void ExportWndAdapter::exportDidFinished()
{
    if (_delegate)
        _delegate->exportDidFinished(this);
}

void ExportWndAdapter::endExportWndModalSession()
{
    if (_delegate)
        _delegate->endExportWndModalSession();
}
