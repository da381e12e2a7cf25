// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/ExportTaskRules.h"

class ExportWndDelegate;
class QWidget;

// The export ("Share") window as the shell uses it: the application delegate opens it on a page
// over the blocked main window, asks what may be done and hears how it ended through its
// ExportWndDelegate. The export window of src/export is reached through it. Main thread only.
class ExportWndInterface {
public:
    virtual ~ExportWndInterface() = default;

    virtual QWidget* window() const = 0;
    // The page shown; ExportType::None when none is.
    virtual ExportType exportType() const = 0;
    // Whether the window has the page of `type` (the pages come from different folders).
    virtual bool hasPage(ExportType type) const = 0;
    // Brings the pages up to date (the DVD page's drive, the estimated sizes).
    virtual void freshUI() = 0;
    // No export is running.
    virtual bool isExportFinished() const = 0;
    // The page shown allows an export to start.
    virtual bool getPageEnable() const = 0;
    // Stops a running export that may be stopped and puts its windows away; otherwise nothing.
    virtual void quitExport() = 0;
    // Not owned; may be null.
    virtual void setExportDelegate(ExportWndDelegate* delegate) = 0;

    virtual void showFormatPage() = 0;
    virtual void showDevicesPage() = 0;
    virtual void showYoutubePage() = 0;
    virtual void showDVDPage() = 0;
    virtual void showFacebookPage() = 0;
};
