// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/ExportRequest.h"

#include <QString>

class ExportSizePage;
class QWidget;

// What the export pipeline asks of the Share window that starts it: the export type and its
// page, the page's checks, and the window's part when an export starts and ends. The upload
// and DVD steps plug in through the last hooks; until they do, an export of those types ends
// after its conversion.
class ExportPipelineHost {
public:
    virtual ~ExportPipelineHost() = default;

    // The current page's export type.
    virtual ExportType exportType() const = 0;
    // The current page: its media record, output path, size estimate and DVD request.
    virtual ExportSizePage* exportPage() = 0;
    // The Share window, hidden while an export runs (may be null).
    virtual QWidget* exportWindow() = 0;

    // The page ends any edit in progress.
    virtual void finishEdit() {}
    // The formats or devices page's chosen format name (usage counts).
    virtual QString currentFormatName() const { return {}; }
    // Makes the page's output folder writable; a message for the user when it cannot.
    virtual QString makeOutputFolderWritable() { return {}; }
    virtual void makeSureOutputFolderExist() {}
    // The DVD page allows an export.
    virtual bool isCanExport() const { return true; }
    // The upload page's fields.
    virtual ExportRequest::Upload getUploadParam() const { return {}; }
    // Before a YouTube export's conversion: whether the page is signed in (the user is told
    // when it is not, and the export ends).
    virtual bool verifyYoutubeIsAuthorized() { return true; }
    // The folder the DVD steps work in (the conversion's output goes there), made when first
    // asked for; removeDvdTemporaryFolder deletes it with all it holds.
    virtual QString dvdTemporaryFolder() const { return {}; }
    virtual void removeDvdTemporaryFolder() {}

    // The shell's timeline usage report, run before each conversion.
    virtual void timelineDataCollect() {}
    // The conversion began: the window hides and the shell ends its modal session.
    virtual void exportDidStart() {}
    // The export ended: the shell shows the main window again.
    virtual void exportDidFinish() {}

    // The steps after a conversion: upload the file or build the DVD outputs. True when they
    // took over (and will end the export); false ends the export now.
    virtual bool uploadConvertedFile(const QString& path)
    {
        (void)path;
        return false;
    }
    virtual bool startDVDSteps(const ExportRequest& request)
    {
        (void)request;
        return false;
    }
    // The running upload paused or resumed, or stopped for a confirmed cancel.
    virtual void pauseUpload(bool paused) { (void)paused; }
    virtual void stopUpload() {}
};
