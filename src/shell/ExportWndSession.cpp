// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ExportWndSession.h"

#include "shell/ExportWndInterface.h"
#include "shell/MainWndController.h"

#include <QWidget>

// Brings the export window up from a menu item or the tool bar and leads back to the main window
// afterwards. The ways in meet in openPage(), which selects the page and calls
// enterExportInterface(); a window that is still hidden then goes through showExportWindow().
// Cancelling and finishing both end in exportShowMainWnd(). The two flags cover different spans:
// _modalSessionRunning also drops on endExportWndModalSession(), while _isEnterConvertWindow stays
// set until the interface is left.
ExportWndSession::ExportWndSession(MainWndController& mainWnd) : _mainWnd(mainWnd) {}

ExportWndSession::~ExportWndSession()
{
    if (_exportWndCtl)
        _exportWndCtl->setExportDelegate(nullptr);
}

void ExportWndSession::setExportWindow(std::unique_ptr<ExportWndInterface> exportWindow)
{
    // The assignment below destroys the previous window, so it is detached first and cannot report
    // to this session while it goes away.
    if (_exportWndCtl)
        _exportWndCtl->setExportDelegate(nullptr);
    _exportWndCtl = std::move(exportWindow);
    if (_exportWndCtl)
        _exportWndCtl->setExportDelegate(this);
}

bool ExportWndSession::isExportWindowVisible() const
{
    return _exportWndCtl && _exportWndCtl->window()->isVisible();
}

bool ExportWndSession::isExportFinished() const
{
    return !_exportWndCtl || _exportWndCtl->isExportFinished();
}

bool ExportWndSession::getPageEnable() const
{
    return _exportWndCtl && _exportWndCtl->getPageEnable();
}

void ExportWndSession::quitExport()
{
    if (_exportWndCtl)
        _exportWndCtl->quitExport();
}

// ---- ways in -------------------------------------------------------------------------------------

void ExportWndSession::clickExportAction()
{
    if (!_exportWndCtl || isExportWindowVisible())
        return;
    // The page is read back from the window itself. With ExportType::None, when no page is shown
    // yet, the default case opens the format page.
    switch (_exportWndCtl->exportType()) {
    case ExportType::Devices: openPage(&ExportWndInterface::showDevicesPage); break;
    case ExportType::DVD: openPage(&ExportWndInterface::showDVDPage); break;
    case ExportType::Facebook: openPage(&ExportWndInterface::showFacebookPage); break;
    case ExportType::YouTube: openPage(&ExportWndInterface::showYoutubePage); break;
    default: openPage(&ExportWndInterface::showFormatPage); break;
    }
}

void ExportWndSession::exportVideo()
{
    openPage(&ExportWndInterface::showFormatPage);
}

void ExportWndSession::exportDeviceVideo()
{
    openPage(&ExportWndInterface::showDevicesPage);
}

void ExportWndSession::exportDVD()
{
    openPage(&ExportWndInterface::showDVDPage);
}

// The sharing pages are chosen on a window already on screen (their sign-in needs it shown).
void ExportWndSession::exportYoutube()
{
    openPage(&ExportWndInterface::showYoutubePage, true);
}

void ExportWndSession::exportFacebook()
{
    openPage(&ExportWndInterface::showFacebookPage, true);
}

// `showPage` points to a virtual member, so the call through it still reaches the override of the
// actual export window.
void ExportWndSession::openPage(void (ExportWndInterface::*showPage)(), bool showWindowFirst)
{
    if (!_exportWndCtl)
        return;
    _mainWnd.mediaBrowser().close();
    if (showWindowFirst && !isExportWindowVisible())
        _exportWndCtl->window()->show();
    (_exportWndCtl.get()->*showPage)();
    enterExportInterface();
}

// Needs an export window: openPage() has tested for one, and a direct caller must do the same.
void ExportWndSession::enterExportInterface()
{
    _mainWnd.willEnterExportWnd();
    _isEnterConvertWindow = true;
    _exportWndCtl->freshUI();
    if (!isExportWindowVisible())
        showExportWindow();
}

void ExportWndSession::showExportWindow()
{
    _mainWnd.setNeedUnablePlayer(true);
    _mainWnd.enableMainWindowAction(false);
    beginExportWndModalSession();
}

void ExportWndSession::beginExportWndModalSession()
{
    // The flag only records the session. show() returns at once and no nested event loop runs
    // here, so the caller carries on while the window is up.
    _modalSessionRunning = true;
    QWidget* window = _exportWndCtl->window();
    window->show();
    window->raise();
    window->activateWindow();
}

// ---- ways out ------------------------------------------------------------------------------------

void ExportWndSession::endExportWndModalSession()
{
    _modalSessionRunning = false;
}

void ExportWndSession::closeExportWndow()
{
    // After an export has started the flag is already false, and clearing it again changes
    // nothing.
    endExportWndModalSession();
    _mainWnd.setNeedUnablePlayer(false);
    _mainWnd.enableMainWindowAction(true);
}

void ExportWndSession::exportShowMainWnd()
{
    _isEnterConvertWindow = false;
    closeExportWndow();
    if (_exportWndCtl)
        _exportWndCtl->window()->hide();
    _mainWnd.showMainWndAfterExportWndClosed();
}

void ExportWndSession::exportDidStart(ExportWndInterface*) {}

void ExportWndSession::exportDidCanceled(ExportWndInterface*)
{
    exportShowMainWnd();
}

void ExportWndSession::exportDidFinished(ExportWndInterface*)
{
    exportShowMainWnd();
}
