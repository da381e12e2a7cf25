// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/ExportWndDelegate.h"

#include <memory>

class ExportWndInterface;
class MainWndController;

// The export window run over the main window: the menus' and the tool bar's ways in, the
// blocked main window and preview while it is up, and the way back when the user cancels or an
// export finishes.
//
// The session is modal to the main window the way a sheet is: the main window's areas, its
// preview, close box and minimising are blocked (MainWndController::enableMainWindowAction) and
// the export window comes to the front, while the menu bar stays usable for what the menus
// allow then (Preferences, the export items). An export that starts ends the session; the main
// window stays blocked until the export window is left. Main thread only.
class ExportWndSession final : public ExportWndDelegate {
public:
    explicit ExportWndSession(MainWndController& mainWnd);
    ~ExportWndSession();

    // The export window (made once at launch); becomes its delegate. Null: no export window,
    // the export items stay disabled.
    void setExportWindow(std::unique_ptr<ExportWndInterface> exportWindow);
    ExportWndInterface* exportWindow() const { return _exportWndCtl.get(); }

    // The export window is on screen.
    bool isExportWindowVisible() const;
    // The export interface is up (from entering it until it is left).
    bool isEnterConvertWindow() const { return _isEnterConvertWindow; }
    void setEnterConvertWindow(bool entered) { _isEnterConvertWindow = entered; }
    bool isModalSessionRunning() const { return _modalSessionRunning; }
    // No export runs (true without an export window).
    bool isExportFinished() const;
    // The page shown allows an export (false without an export window).
    bool getPageEnable() const;
    // Stops an export that may be stopped (the quit road).
    void quitExport();

    // The tool bar's export button: the page last used, unless the window is up already.
    void clickExportAction();
    // The menus' export items: their page.
    void exportVideo();
    void exportDeviceVideo();
    void exportYoutube();
    void exportDVD();
    void exportFacebook();

    void enterExportInterface();
    void showExportWindow();
    void beginExportWndModalSession();
    void endExportWndModalSession() override;
    void closeExportWndow();
    void exportShowMainWnd();

    void exportDidStart(ExportWndInterface* exportWindow) override;
    void exportDidCanceled(ExportWndInterface* exportWindow) override;
    void exportDidFinished(ExportWndInterface* exportWindow) override;

private:
    // Closes the media browser, switches to a page and enters the export interface.
    void openPage(void (ExportWndInterface::*showPage)(), bool showWindowFirst = false);

    MainWndController& _mainWnd;
    std::unique_ptr<ExportWndInterface> _exportWndCtl;
    bool _isEnterConvertWindow = false;
    bool _modalSessionRunning = false;
};
