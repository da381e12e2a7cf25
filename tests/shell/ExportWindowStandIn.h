// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/ExportWndDelegate.h"
#include "shell/ExportWndInterface.h"

#include <QStringList>
#include <QWidget>

#include <memory>

// An export window for the shell's tests: a plain window with the export window's calls,
// remembering the page shown and the calls made, and ending as a user would (cancel, start,
// finish) through its delegate.
class ExportWindowStandIn : public ExportWndInterface {
public:
    ExportWindowStandIn() : _window(std::make_unique<QWidget>()) { _window->resize(600, 420); }

    QWidget* window() const override { return _window.get(); }
    ExportType exportType() const override { return _type; }
    bool hasPage(ExportType type) const override { return !missingPages.contains(type); }
    void freshUI() override { ++freshUICount; }
    bool isExportFinished() const override { return exportFinished; }
    bool getPageEnable() const override { return pageEnable; }
    void quitExport() override { ++quitCount; }
    void setExportDelegate(ExportWndDelegate* delegate) override { _delegate = delegate; }
    void showFormatPage() override { show(ExportType::Formats, "formats"); }
    void showDevicesPage() override { show(ExportType::Devices, "devices"); }
    void showYoutubePage() override { show(ExportType::YouTube, "youtube"); }
    void showDVDPage() override { show(ExportType::DVD, "dvd"); }
    void showFacebookPage() override { show(ExportType::Facebook, "facebook"); }

    // The user's ways out.
    void cancel() { _delegate->exportDidCanceled(this); }
    void startExport()
    {
        exportFinished = false;
        _delegate->endExportWndModalSession();
        _delegate->exportDidStart(this);
    }
    void finishExport()
    {
        exportFinished = true;
        _delegate->exportDidFinished(this);
    }

    ExportWndDelegate* delegate() const { return _delegate; }

    QList<ExportType> missingPages;
    bool pageEnable = true;
    bool exportFinished = true;
    int freshUICount = 0;
    int quitCount = 0;
    // The pages shown, with whether the window was on screen then.
    QStringList pagesShown;

private:
    void show(ExportType type, const char* page)
    {
        _type = type;
        pagesShown << QString::fromLatin1(page) + (_window->isVisible() ? " (shown)" : "");
    }

    std::unique_ptr<QWidget> _window;
    ExportWndDelegate* _delegate = nullptr;
    ExportType _type = ExportType::None;
};
