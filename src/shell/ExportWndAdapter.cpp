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

static_assert(ExportWndInterface::kFormats == quint32(ExportType::Formats)
              && ExportWndInterface::kDevices == quint32(ExportType::Devices)
              && ExportWndInterface::kYouTube == quint32(ExportType::YouTube)
              && ExportWndInterface::kFacebook == quint32(ExportType::Facebook)
              && ExportWndInterface::kDVD == quint32(ExportType::DVD)
              && ExportWndInterface::kNone == quint32(ExportType::None));

ExportWndAdapter::ExportWndAdapter()
    : _controller(std::make_unique<ExportWndController>()),
      _dvdSteps(std::make_unique<DVDExportSteps>(_controller.get()))
{
    _controller->setExportDelegate(this);
    auto* dvdPage = new DVDPageViewController(_controller.get());
    dvdPage->setDelegate(_controller.get());
    dvdPage->hide();
    _controller->setDVDPage(dvdPage);
    _controller->setDVDSteps(_dvdSteps.get());

    auto* youtubePage = new YoutubePageViewController(
        sharing::OAuthEndpoints::fromSettings(sharing::SignInParameters::youtube().settingsPrefix), _controller.get());
    youtubePage->hide();
    _controller->setYoutubePage(youtubePage);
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
    _controller->setExportDelegate(nullptr);
    _controller->setDVDSteps(nullptr);
    _controller->setUploadSteps(nullptr);
}

QWidget* ExportWndAdapter::window() const
{
    return _controller.get();
}

quint32 ExportWndAdapter::exportType() const
{
    return quint32(_controller->exportType());
}

// A page is there once its toolbar item shows (the pages of other folders plug in later).
bool ExportWndAdapter::hasPage(quint32 type) const
{
    const QString identifier = type == kFormats    ? ExportWndController::FormatsItemIdentifier
                               : type == kDevices  ? ExportWndController::DevicesItemIdentifier
                               : type == kYouTube  ? ExportWndController::YoutubeItemIdentifier
                               : type == kFacebook ? ExportWndController::FacebookItemIdentifier
                               : type == kDVD      ? ExportWndController::DVDItemIdentifier
                                                   : QString();
    const QAction* item = _controller->itemWithIdentifier(identifier);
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
