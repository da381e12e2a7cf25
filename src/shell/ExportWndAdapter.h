// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/ExportDelegate.h"
#include "shell/ExportWndInterface.h"

#include <memory>

class DVDExportSteps;
class UploadExportSteps;
class ExportWndController;

// The Share window of src/export as the shell's export window: its calls passed on, what it
// tells its delegate passed to the session, the timeline's usage report made as each
// conversion starts (VETimeLineDataCollect), and the YouTube, Facebook and DVD pages and their
// steps plugged in.
class ExportWndAdapter : public ExportWndInterface, private ExportDelegate {
public:
    ExportWndAdapter();
    ~ExportWndAdapter() override;

    ExportWndController& controller() const { return *_controller; }

    QWidget* window() const override;
    ExportType exportType() const override;
    bool hasPage(ExportType type) const override;
    void freshUI() override;
    bool isExportFinished() const override;
    bool getPageEnable() const override;
    void quitExport() override;
    void setExportDelegate(ExportWndDelegate* delegate) override { _delegate = delegate; }
    void showFormatPage() override;
    void showDevicesPage() override;
    void showYoutubePage() override;
    void showDVDPage() override;
    void showFacebookPage() override;

private:
    void timelineDataCollect() override;
    void exportDidStart() override;
    void exportDidCanceled() override;
    void exportDidFinished() override;
    void endExportWndModalSession() override;

    std::unique_ptr<ExportWndController> _controller;
    // The DVD page belongs to the window; the steps go before it.
    std::unique_ptr<DVDExportSteps> _dvdSteps;
    // The upload steps hold the YouTube and Facebook pages (the window's) and go before the window.
    std::unique_ptr<UploadExportSteps> _uploadSteps;
    ExportWndDelegate* _delegate = nullptr;
};
