// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/ExportRequest.h"

#include <QString>

class QWidget;

// What the export window asks of each of its pages (Formats, Devices, YouTube, Facebook,
// DVD). The web and disc pages answer the calls marked for them; the others keep the
// default bodies.
class ExportPage {
public:
    virtual ~ExportPage() = default;

    // The view the window shows for the page.
    virtual QWidget* pageView() = 0;
    // Whether the start button may be enabled while the page is shown.
    virtual bool isCanStartExport() const = 0;
    // Ends any editing in the page's fields (the start button was pressed).
    virtual void finishEdit() {}

    // Web pages: whether an account is signed in, whether the sign-in button can do anything
    // (sign out, or sign in when sign-in is set up), starting a sign-in, pages enabled.
    virtual bool isAuthorized() const { return false; }
    virtual bool canSignIn() const { return true; }
    virtual void signIn() {}
    virtual void enablePage(bool enable) { (void)enable; }
    // Web pages: the upload's fields.
    virtual ExportRequest::Upload getUploadParam() const { return {}; }
    // Disc page: listen for disc changes, and read the disc status again.
    virtual void setListenDeviceMediaStatusNotification(bool listen) { (void)listen; }
    virtual void deviceMediaStatusChanged() {}
    // Disc page: the start button's checks (the disc holds the movie; the output folders can
    // be written, else the text for the user; missing folders made again, false when one cannot
    // be).
    virtual bool isCanExport() { return true; }
    virtual QString makeOutputFolderWritable() const { return {}; }
    virtual bool makeSureOutputFolderExist() { return true; }
};
