// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/AdvancedSettingDelegate.h"
#include "export/DiscPageDelegate.h"
#include "export/ExportPipelineHost.h"
#include "export/ExportTaskRules.h"
#include "export/FormatPageDelegate.h"

#include <QMainWindow>
#include <QPointer>
#include <QVariantMap>

struct MediaParameter;

#include <cstdint>
#include <functional>
#include <memory>

class AdvancedSettingWindow;
class ExportDelegate;
class ExportDVDSteps;
class ExportUploadSteps;
class ExportPage;
class ExportPipeline;
class FormatPageViewController;
class MyCustomButton;
class QAction;
class QActionGroup;
class QToolBar;

// The "Share" window: a toolbar of five pages (Formats, Devices, YouTube, Facebook, DVD), the
// shown page above a bar with the start button (titled by the page), Cancel and, for the web
// pages, Sign-in. The window keeps the page last shown; the application delegate runs it as a
// modal session and is its ExportDelegate. Close box and Escape are Cancel, Return starts.
// The YouTube, Facebook and DVD pages are plugged in by their folders (setYoutubePage, ...);
// their toolbar items stay hidden until then.
class ExportWndController : public QMainWindow,
                            public FormatPageDelegate,
                            public AdvancedSettingDelegate,
                            public DiscPageDelegate,
                            public ExportPipelineHost {
    Q_OBJECT
public:
    // The height of the button bar below the page.
    static constexpr int kButtonBarHeight = 40;

    // Toolbar identifiers.
    static const QString FormatsItemIdentifier;
    static const QString DevicesItemIdentifier;
    static const QString YoutubeItemIdentifier;
    static const QString FacebookItemIdentifier;
    static const QString DVDItemIdentifier;

    // Builds the window and its pages and shows the Formats page.
    explicit ExportWndController(QWidget* parent = nullptr);
    ~ExportWndController() override;

    ExportDelegate* exportDelegate() const { return _exportDelegate; }
    void setExportDelegate(ExportDelegate* delegate) { _exportDelegate = delegate; }

    // The pages of the web and disc folders (not owned; their views go into the window).
    void setYoutubePage(ExportPage* page);
    void setFacebookPage(ExportPage* page);
    void setDVDPage(ExportPage* page);
    // The DVD steps that follow a DVD export's conversion (not owned).
    void setDVDSteps(ExportDVDSteps* steps) { _dvdSteps = steps; }
    // The upload steps that follow a YouTube or Facebook export's conversion (not owned).
    void setUploadSteps(ExportUploadSteps* steps) { _uploadSteps = steps; }

    // Page switching; `sender` is the toolbar item when the user clicked it.
    void showFormatPage(QObject* sender = nullptr);
    void showDevicesPage(QObject* sender = nullptr);
    void showYoutubePage(QObject* sender = nullptr);
    void showFacebookPage(QObject* sender = nullptr);
    void showDVDPage(QObject* sender = nullptr);
    // Puts `page` into the window: left and top edges kept, sized to the page.
    void showPage(QWidget* page);
    // The frame for a page: left and top of `frame` kept, the page's width, and its height
    // plus the button bar plus `chrome` (title bar and toolbar).
    static QRect frameForPage(const QRect& frame, const QSize& page, int chrome);

    // The export type of the page shown ('none' when none is).
    ExportType exportType() const override;
    // Reads the disc status again (DVD page) and refreshes the pages' estimated sizes.
    void freshUI();
    // Quits the window (and the progress window) when it may: the delegate is told
    // exportDidFinished. False when it may not.
    bool quitExport();
    // Whether the window (without a sheet) or the progress window is up.
    bool isCanQuit() const;
    bool getPageEnable() const { return _getPageEnable; }
    // No export runs (or is still stopping).
    bool isExportFinished() const;
    void setPageEnable(bool enable);
    // The progress window (made by the export pipeline), for quitting and isCanQuit.
    QWidget* exportProgressWndCtl() const { return _exportProgressWndCtl; }
    void setExportProgressWndCtl(QWidget* window) { _exportProgressWndCtl = window; }

    // Start button and Sign-in.
    void setCanStartExport(bool enable);
    void freshCanStartExport() override;
    void setBtnSignInHidden(bool hidden);
    void signIn();
    void flushSignInTitle();
    // Enables or disables pages, buttons, toolbar items and the close box.
    void enablePage(bool enable);

    // Cancel: the window goes and the delegate is told exportDidCanceled.
    void cancel();
    // The start button: ends the page's editing, then the export starts.
    void ok();
    // The export run the start button begins (it owns the progress window).
    ExportPipeline& exportPipeline() const { return *_exportPipeline; }

    // ExportPipelineHost: the shown page and its checks, and the window's part when an
    // export starts (it hides, the modal session ends) and ends (the delegate is told).
    ExportSizePage* exportPage() override;
    QWidget* exportWindow() override { return this; }
    void finishEdit() override;
    QString currentFormatName() const override;
    QString makeOutputFolderWritable() override;
    void makeSureOutputFolderExist() override;
    bool isCanExport() const override;
    QString dvdTemporaryFolder() const override;
    void removeDvdTemporaryFolder() override;
    bool startDVDSteps(const ExportRequest& request) override;
    ExportRequest::Upload getUploadParam() const override;
    // A YouTube export needs the page signed in: otherwise the user is told
    // ("YoutubeUserNameInvalidMsg") and the export ends before its conversion.
    bool verifyYoutubeIsAuthorized() override;
    void verfyUserFailed();
    bool uploadConvertedFile(const QString& path) override;
    void pauseUpload(bool paused) override;
    void stopUpload() override;
    // Handed to the delegate, which makes the usage report.
    void timelineDataCollect() override;
    void exportDidStart() override;
    void exportDidFinish() override;

    // FormatPageDelegate.
    void freshEstimatedSizeOfPage(FormatPageViewController& page) override;
    // DiscPageDelegate.
    void freshEstimatedSizeOfDiscPage(ExportSizePage& page) override;

    // AdvancedSettingDelegate: the advanced settings of the Formats or Devices page, run
    // modally (made on first use by the installed maker; nothing opens without one).
    void showAdvancedSetting() override;
    void quitAdvancedSetting(int code) override;
    void currentUserDefaultSetting() override;
    QVariant outputBoxDefaultsParamertes() const override;
    void updateFormatPageValue(const QVariantMap& values) override;
    double estimatedSize(const QString& videoCodec, const QString& resolution, const QString& frameRate,
                         const QString& bitrate, const QString& audioCodec, const QString& channel,
                         const QString& sampleRate, const QString& audioBitrate) const override;
    using AdvancedSettingMaker = std::function<std::unique_ptr<AdvancedSettingWindow>()>;
    static void setAdvancedSettingMaker(AdvancedSettingMaker maker);
    AdvancedSettingWindow* advancedSettingWndCtl() const { return _advancedSettingWndCtl.get(); }

    // The profile list the Formats and Devices pages show.
    const QVariantMap& listData() const { return _dicListData; }

    FormatPageViewController* formatPage() const { return _formatPageCtl; }
    FormatPageViewController* devicesPage() const { return _devicesPageCtl; }
    QWidget* currentPage() const { return _currentPage; }
    QToolBar* windowToolbar() const { return _windowToolbar; }
    // The toolbar item with `identifier` (none for an empty or unknown one).
    QAction* itemWithIdentifier(const QString& identifier) const;
    QString selectedItemIdentifier() const { return _selectedIdentifier; }
    MyCustomButton* okButton() const { return _btnOK; }
    MyCustomButton* cancelButton() const { return _btnCancel; }
    MyCustomButton* signInButton() const { return _btnSignIn; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildToolbar();
    void buildButtonBar();
    // A toolbar item: its object name, its icon (slice `slice` of the slice set `set`) and its
    // label.
    struct ToolbarItem {
        QString identifier;
        QString slice;
        QString set;
        QString label;
    };
    QAction* addToolbarItem(const ToolbarItem& shown, void (ExportWndController::*show)(QObject*));
    void selectItem(const QString& identifier);
    void layOutButtonBar(int width);
    // The pages' shared steps when one is shown.
    void prepareFormatPage(FormatPageViewController& page, const QString& identifier);
    ExportPage* pageForView(QWidget* view) const;
    ExportPage* currentExportPage() const { return pageForView(_currentPage); }
    FormatPageViewController* currentFormatPage() const;
    double estimatedSizeForMediaParameter(const MediaParameter& record) const;
    // The floating profile lists go when this window becomes key or stops being main.
    void focusWindowChanged(QWindow* window);

    QToolBar* _windowToolbar;
    QActionGroup* _toolbarItems;
    QAction* _toolbarFormatsItem = nullptr;
    QAction* _toolbarDevicesItem = nullptr;
    QAction* _toolbarYoutubeItem = nullptr;
    QAction* _toolbarDVDItem = nullptr;
    QAction* _toolbarFacebookItem = nullptr;
    QString _selectedIdentifier;
    QWidget* _contentView;
    MyCustomButton* _btnOK;
    MyCustomButton* _btnCancel;
    MyCustomButton* _btnSignIn;
    FormatPageViewController* _formatPageCtl;
    ExportPage* _youtubePageCtl = nullptr;
    ExportPage* _facebookPageCtl = nullptr;
    ExportPage* _dvdPageCtl = nullptr;
    ExportDVDSteps* _dvdSteps = nullptr;
    ExportUploadSteps* _uploadSteps = nullptr;
    FormatPageViewController* _devicesPageCtl;
    std::unique_ptr<AdvancedSettingWindow> _advancedSettingWndCtl;
    QPointer<QWidget> _exportProgressWndCtl;
    QWidget* _currentPage = nullptr;
    ExportDelegate* _exportDelegate = nullptr;
    QVariantMap _dicListData;
    std::unique_ptr<ExportPipeline> _exportPipeline;
    bool _getPageEnable = true;
    bool _bCloseEnabled = true;
};
