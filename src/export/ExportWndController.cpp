// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportWndController.h"

#include "dialogs/InfoAlertController.h"
#include "export/AdvancedSettingWindow.h"
#include "export/AdvancedSettingWndController.h"
#include "export/ExportDVDSteps.h"
#include "export/ExportDelegate.h"
#include "export/ExportKeys.h"
#include "export/ExportModalRunner.h"
#include "export/ExportPage.h"
#include "export/ExportPipeline.h"
#include "export/ExportProgressWndController.h"
#include "export/ExportSizeCheck.h"
#include "export/ExportTextButton.h"
#include "export/ExportUploadSteps.h"
#include "export/FormatPageViewController.h"
#include "export/ProfileList.h"
#include "export/SuspensionWindow.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "model/project/CommonTimeline.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"
#include "player/MyPlayer.h"
#include "toolkit/MyCustomButton.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QApplication>
#include <QKeyEvent>
#include <QToolBar>
#include <QWindow>

// Runs the Share window: it swaps one page at a time into the content area and keeps the toolbar,
// the OK button and the sign-in button in step with it. The page widget on screen decides the
// export type, and through it which page answers questions about the export. OK hands over to the
// pipeline, which is built with a reference to this window; the start, end and cancelling of an
// export are passed on to the delegate. The YouTube, Facebook and DVD pages and the upload and DVD
// steps are plugged in from outside and may be absent, so each use tests for null.
const QString ExportWndController::FormatsItemIdentifier = QStringLiteral("TQToolbarFormatsItem");
const QString ExportWndController::DevicesItemIdentifier = QStringLiteral("TQToolbarDevicesItem");
const QString ExportWndController::YoutubeItemIdentifier = QStringLiteral("TQToolbarYoutubeItem");
const QString ExportWndController::FacebookItemIdentifier = QStringLiteral("TQToolbarFacebookItem");
const QString ExportWndController::DVDItemIdentifier = QStringLiteral("TQToolbarDVDItem");

namespace {

const QColor kCanvas(0x17, 0x19, 0x1D);
const QColor kRaised(0x2A, 0x2E, 0x35);
const QColor kText(0xE8, 0xEA, 0xED);
const QString kExportWnd = QStringLiteral("exportWnd");

// One maker shared by the whole process. It is built on the first call, so it does not depend on
// the order in which static objects are set up, and the reference returned lets
// setAdvancedSettingMaker replace it.
ExportWndController::AdvancedSettingMaker& advancedSettingMaker()
{
    static ExportWndController::AdvancedSettingMaker maker = [] {
        return std::make_unique<AdvancedSettingWndController>();
    };
    return maker;
}

// The size check of the project's whole-timeline streams, which `streams` holds.
ExportSizeCheck sizeCheckOf(const QVariantMap& streams)
{
    return ExportSizeCheck(
        {MyPlayer::streamOf(streams, kVideoStreamKey), MyPlayer::streamOf(streams, kAudioStreamKey)});
}

using platform::localized;

// The width is the title's plus 24, but at least 88: a title 50 wide gives 88, one 100 wide gives
// 124. The neighbours do not move, so layOutButtonBar has to run afterwards for the bar to fit.
void setButtonTitle(MyCustomButton* button, const QString& title)
{
    button->setTitle(title);
    button->resize(qMax(88, button->fontMetrics().horizontalAdvance(title) + 24), 25);
}

}  // namespace

ExportWndController::ExportWndController(QWidget* parent)
    : QMainWindow(parent), _windowToolbar(new QToolBar(this)), _toolbarItems(new QActionGroup(this)),
      _contentView(new QWidget(this)), _btnOK(makeExportTextButton(QString(), _contentView)),
      _btnCancel(makeExportTextButton(QString(), _contentView)),
      _btnSignIn(makeExportTextButton(QString(), _contentView)),
      _formatPageCtl(new FormatPageViewController(_contentView)),
      _devicesPageCtl(new FormatPageViewController(_contentView))
{
    // Read once here and given to both format pages below.
    _dicListData = ProfileList::read();
    setWindowTitle(localized("ExportWndTitle", "Share"));
    setButtonTitle(_btnCancel, localized("Cancel", "Cancel"));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kCanvas);
    colours.setColor(QPalette::WindowText, kText);
    setPalette(colours);
    setCentralWidget(_contentView);

    const QString invalid = g_dicAppSetting.value(AppSettingFileNameInvalidCharaterSetKey).toString();
    const std::pair<FormatPageViewController*, uint32_t> pages[] = {
        {_formatPageCtl, FormatPageViewController::kFormatType},
        {_devicesPageCtl, FormatPageViewController::kDevicesType},
    };
    // Both pages are of one class and differ by the type set here; later code tells them apart by
    // their address. They start hidden because showPage brings up one at a time.
    for (const auto& [page, type] : pages) {
        page->setDelegate(this);
        page->setFormatType(type);
        page->setFormatList(_dicListData);
        page->setInvalidCharaterSet(invalid);
        page->move(0, 0);
        page->hide();
    }

    // Has to come before buildToolbar, which takes most of its icons from the slice set that this
    // file describes.
    SlicesManager::defaultManager().addConfigFile(
        platform::Bundle::mainBundle().pathForResource(kExportWnd, QStringLiteral("xml")));
    buildToolbar();
    buildButtonBar();
    // No item is selected yet, so this goes all the way through showPage and gives the window its
    // first size. The pipeline does not exist at this point, so nothing on this path may call ok
    // or isExportFinished.
    showFormatPage();
    // Registered with this window as the observer, which the destructor uses to remove it;
    // otherwise the lambda could be called with a window that is gone.
    notice::ExportQuitAdvancedSetting.observe(
        {}, [this](const AdvancedSettingQuit& quit) { quitAdvancedSetting(quit.code); }, this);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &ExportWndController::focusWindowChanged);
    // The progress window stands in front of the main window this window belongs to.
    _exportPipeline = std::make_unique<ExportPipeline>(*this, parent);
    setExportProgressWndCtl(&_exportPipeline->progressWindow());
}

ExportWndController::~ExportWndController()
{
    platform::NotificationCenter::defaultCenter().removeObserversOf(this);
}

void ExportWndController::buildToolbar()
{
    _windowToolbar->setMovable(false);
    _windowToolbar->setFloatable(false);
    _windowToolbar->setIconSize(QSize(32, 32));
    _windowToolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Keeps QMainWindow's right-click menu from opening, through which the toolbar could be
    // hidden.
    _windowToolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    QPalette colours = _windowToolbar->palette();
    colours.setColor(QPalette::Window, kRaised);
    colours.setColor(QPalette::Button, kRaised);
    colours.setColor(QPalette::ButtonText, kText);
    _windowToolbar->setPalette(colours);
    _windowToolbar->setAutoFillBackground(true);
    addToolBar(Qt::TopToolBarArea, _windowToolbar);

    _toolbarFormatsItem = addToolbarItem({.identifier = FormatsItemIdentifier,
                                          .slice = QStringLiteral("ExportWndFormatsItemNormal"),
                                          .set = kExportWnd,
                                          .label = localized("Formats", "Formats")},
                                         &ExportWndController::showFormatPage);
    _toolbarDevicesItem = addToolbarItem({.identifier = DevicesItemIdentifier,
                                          .slice = QStringLiteral("ExportWndDevicesItemNormal"),
                                          .set = kExportWnd,
                                          .label = localized("Devices", "Devices")},
                                         &ExportWndController::showDevicesPage);
    _toolbarYoutubeItem = addToolbarItem({.identifier = YoutubeItemIdentifier,
                                          .slice = QStringLiteral("ExportWndYoutubeItemNormal"),
                                          .set = kExportWnd,
                                          .label = localized("YouTube", "YouTube")},
                                         &ExportWndController::showYoutubePage);
    _toolbarFacebookItem = addToolbarItem({.identifier = FacebookItemIdentifier,
                                           .slice = QStringLiteral("ExportWndFacebookItemNormal"),
                                           .set = QStringLiteral("MultiImage"),
                                           .label = localized("Facebook", "Facebook")},
                                          &ExportWndController::showFacebookPage);
    _toolbarDVDItem = addToolbarItem({.identifier = DVDItemIdentifier,
                                      .slice = QStringLiteral("ExportWndDVDItemNormal"),
                                      .set = kExportWnd,
                                      .label = localized("DVD", "DVD")},
                                     &ExportWndController::showDVDPage);
    for (QAction* item : {_toolbarYoutubeItem, _toolbarFacebookItem, _toolbarDVDItem})
        item->setVisible(false);  // until their pages are plugged in
}

// The object name carries the identifier that selectItem and itemWithIdentifier look for. `show`
// receives the item itself as its sender, which is how showYoutubePage and showFacebookPage tell a
// toolbar click from another caller.
QAction* ExportWndController::addToolbarItem(const ToolbarItem& shown, void (ExportWndController::*show)(QObject*))
{
    auto* item = new QAction(QIcon(SlicesManager::defaultManager().sliceNamed(shown.slice, shown.set)), shown.label,
                             _toolbarItems);
    item->setObjectName(shown.identifier);
    item->setCheckable(true);
    // Qt has already checked the clicked item when this runs. If `show` returned early without a
    // page, selecting the stored identifier again moves the check mark back to the page still on
    // screen.
    connect(item, &QAction::triggered, this, [this, item, show] {
        (this->*show)(item);
        selectItem(_selectedIdentifier);  // a click alone never moves the selection
    });
    _windowToolbar->addAction(item);
    return item;
}

QAction* ExportWndController::itemWithIdentifier(const QString& identifier) const
{
    if (identifier.isEmpty())
        return nullptr;
    for (QAction* item : _toolbarItems->actions()) {
        if (item->objectName() == identifier)
            return item;
    }
    return nullptr;
}

// setChecked sends toggled but not triggered, so moving the check mark does not run the page
// methods again.
void ExportWndController::selectItem(const QString& identifier)
{
    _selectedIdentifier = identifier;
    for (QAction* item : _toolbarItems->actions())
        item->setChecked(item->objectName() == identifier);
}

void ExportWndController::buildButtonBar()
{
    setButtonTitle(_btnOK, localized("FormatPageOKButtonTitle", "OK"));
    setButtonTitle(_btnSignIn, localized("UnAuthorizedButtonTitle", "Sign In"));
    _btnSignIn->hide();
    connect(_btnOK, &QAbstractButton::clicked, this, &ExportWndController::ok);
    connect(_btnCancel, &QAbstractButton::clicked, this, &ExportWndController::cancel);
    connect(_btnSignIn, &QAbstractButton::clicked, this, &ExportWndController::signIn);
}

// Works from the buttons' present sizes and the content view's height, so both have to be set
// first. At a width of 700 with OK and Cancel 88 wide, OK starts at 700 - 20 - 88 = 592 and Cancel
// at 592 - 12 - 88 = 492.
void ExportWndController::layOutButtonBar(int width)
{
    const int height = _contentView->height();
    const int y = height - kButtonBarHeight + (kButtonBarHeight - _btnOK->height()) / 2;
    _btnOK->move(width - 20 - _btnOK->width(), y);
    _btnCancel->move(_btnOK->x() - 12 - _btnCancel->width(), y);
    _btnSignIn->move(20, y);
}

// ---------------------------------------------------------------------------------------------
// Pages

void ExportWndController::setYoutubePage(ExportPage* page)
{
    // Null takes the page away and hides its item. A view already on screen stays there, but
    // exportType no longer recognises it and gives None.
    _youtubePageCtl = page;
    _toolbarYoutubeItem->setVisible(page != nullptr);
    // Follows the stored flag, so a page plugged in while the window is locked does not become
    // clickable.
    _toolbarYoutubeItem->setEnabled(_getPageEnable);
}

void ExportWndController::setFacebookPage(ExportPage* page)
{
    _facebookPageCtl = page;
    _toolbarFacebookItem->setVisible(page != nullptr);
    _toolbarFacebookItem->setEnabled(_getPageEnable);
}

void ExportWndController::setDVDPage(ExportPage* page)
{
    _dvdPageCtl = page;
    _toolbarDVDItem->setVisible(page != nullptr);
    _toolbarDVDItem->setEnabled(_getPageEnable);
}

// Plugged-in pages are known by the view they supply, so a widget is traced back to its page by
// comparing views; pages not plugged in are skipped.
ExportPage* ExportWndController::pageForView(QWidget* view) const
{
    if (!view)
        return nullptr;
    for (ExportPage* page : {static_cast<ExportPage*>(_formatPageCtl), static_cast<ExportPage*>(_devicesPageCtl),
                             _youtubePageCtl, _facebookPageCtl, _dvdPageCtl}) {
        if (page && page->pageView() == view)
            return page;
    }
    return nullptr;
}

// Null on the upload and DVD pages and before a page is shown; callers then do nothing or return
// an empty value or 0.
FormatPageViewController* ExportWndController::currentFormatPage() const
{
    switch (exportType()) {
    case ExportType::Formats: return _formatPageCtl;
    case ExportType::Devices: return _devicesPageCtl;
    default: return nullptr;
    }
}

// Worked out from the widget on screen instead of being stored, so it cannot disagree with the
// page shown. The two format pages are widgets themselves and are compared directly, the others
// through pageForView.
ExportType ExportWndController::exportType() const
{
    if (!_currentPage)
        return ExportType::None;
    if (_currentPage == _formatPageCtl)
        return ExportType::Formats;
    if (_currentPage == _devicesPageCtl)
        return ExportType::Devices;
    const ExportPage* page = pageForView(_currentPage);
    if (page && page == _youtubePageCtl)
        return ExportType::YouTube;
    if (page && page == _facebookPageCtl)
        return ExportType::Facebook;
    if (page && page == _dvdPageCtl)
        return ExportType::DVD;
    return ExportType::None;
}

// The refreshes stand before the early return, so asking for the page already shown still renews
// its estimate, the OK button and the folder check; only the switch itself is skipped.
void ExportWndController::prepareFormatPage(FormatPageViewController& page, const QString& identifier)
{
    setButtonTitle(_btnOK, localized("FormatPageOKButtonTitle", "OK"));
    freshEstimatedSizeOfPage(page);
    setCanStartExport(page.isCanStartExport());
    page.checkOutputFolder();
    if (_selectedIdentifier == identifier)
        return;
    selectItem(identifier);
    showPage(&page);
    setBtnSignInHidden(true);
}

void ExportWndController::showFormatPage(QObject*)
{
    prepareFormatPage(*_formatPageCtl, FormatsItemIdentifier);
}

void ExportWndController::showDevicesPage(QObject*)
{
    prepareFormatPage(*_devicesPageCtl, DevicesItemIdentifier);
}

void ExportWndController::showYoutubePage(QObject* sender)
{
    if (!_youtubePageCtl)
        return;
    setButtonTitle(_btnOK, localized("YoutubePageOKButtonTitle", "OK"));
    setCanStartExport(_youtubePageCtl->isCanStartExport());
    // Nothing else shows the page for its toolbar item; only a menu starts a sign-in at once.
    selectItem(YoutubeItemIdentifier);
    showPage(_youtubePageCtl->pageView());
    // Any sender but the toolbar item, null included, counts as a menu here.
    if (sender != _toolbarYoutubeItem && !_youtubePageCtl->isAuthorized()) {
        // Switched off before signIn, so that a sign-in which ends within the call can switch it
        // on again.
        setPageEnable(false);  // the close box waits for the sign-in
        _youtubePageCtl->signIn();
    }
    // Has to follow showPage: the page whose state sets the title is picked by exportType, which
    // goes by the current page.
    flushSignInTitle();
    setBtnSignInHidden(false);
}

void ExportWndController::showFacebookPage(QObject* sender)
{
    if (!_facebookPageCtl)
        return;
    setButtonTitle(_btnOK, localized("YoutubePageOKButtonTitle", "OK"));
    setCanStartExport(_facebookPageCtl->isCanStartExport());
    selectItem(FacebookItemIdentifier);
    showPage(_facebookPageCtl->pageView());
    // The same rule as for YouTube, but without switching off the close box first.
    if (sender != _toolbarFacebookItem && !_facebookPageCtl->isAuthorized())
        _facebookPageCtl->signIn();
    flushSignInTitle();
    setBtnSignInHidden(false);
}

void ExportWndController::showDVDPage(QObject*)
{
    if (!_dvdPageCtl)
        return;
    setButtonTitle(_btnOK, localized("DVDPageOKButtonTitle", "OK"));
    setCanStartExport(_dvdPageCtl->isCanStartExport());
    _dvdPageCtl->setListenDeviceMediaStatusNotification(true);
    if (_selectedIdentifier != DVDItemIdentifier) {
        selectItem(DVDItemIdentifier);
        showPage(_dvdPageCtl->pageView());
    }
    // Also runs when the page was already up, so choosing DVD again renews the disc state and the
    // size estimate.
    _dvdPageCtl->deviceMediaStatusChanged();
    // Not every ExportPage takes a size estimate; for one that does not, the cast gives null and
    // the estimate is skipped.
    if (auto* sizePage = dynamic_cast<ExportSizePage*>(_dvdPageCtl))
        freshEstimatedSizeOfDiscPage(*sizePage);
    _dvdPageCtl->makeSureOutputFolderExist();
    setBtnSignInHidden(true);
}

// Keeps the top left corner and takes the size from the page: a page of 700 by 400 with 90 of
// chrome gives a frame 700 wide and 490 high plus the button bar.
QRect ExportWndController::frameForPage(const QRect& frame, const QSize& page, int chrome)
{
    return QRect(frame.left(), frame.top(), page.width(), page.height() + kButtonBarHeight + chrome);
}

// The window takes its size from the page, so a page must have its final size before it comes
// here. Asking for the page already on screen changes nothing.
void ExportWndController::showPage(QWidget* page)
{
    if (!page || page == _currentPage)
        return;
    // Chrome: the window system's title bar (none before the window is first shown) and the
    // toolbar above the content.
    const int decoration = frameGeometry().height() - height();
    // The size hint is usable before the toolbar has been laid out, as on the first call from the
    // constructor, when its real height is not settled yet.
    const int toolbar = _windowToolbar->sizeHint().height();
    const QRect frame = frameForPage(frameGeometry(), page->size(), decoration + toolbar);
    if (_currentPage)
        _currentPage->hide();
    // The content view becomes the owner of the page's widget. Changing the parent also hides a
    // widget, so the show at the end is needed even for a page that was visible before.
    page->setParent(_contentView);
    page->move(0, 0);
    // Comes before layOutButtonBar, which reads this height to place the buttons below the page.
    _contentView->setFixedSize(page->width(), page->height() + kButtonBarHeight);
    // The frame's height includes the title bar but setFixedSize counts without it, so it is taken
    // off again; the page, the button bar and the toolbar remain.
    setFixedSize(page->width(), frame.height() - decoration);
    layOutButtonBar(page->width());
    // Current before it is shown: what the page's showEvent asks of the window (whether the
    // export can start) must be answered by this page, not by the one it replaces.
    _currentPage = page;
    page->show();
}

// ---------------------------------------------------------------------------------------------
// State

void ExportWndController::freshUI()
{
    // The DVD page is refreshed only while it is on screen, the two format pages on every call,
    // shown or not.
    if (exportType() == ExportType::DVD && _dvdPageCtl) {
        _dvdPageCtl->deviceMediaStatusChanged();
        if (auto* sizePage = dynamic_cast<ExportSizePage*>(_dvdPageCtl))
            freshEstimatedSizeOfDiscPage(*sizePage);
    }
    freshEstimatedSizeOfPage(*_formatPageCtl);
    freshEstimatedSizeOfPage(*_devicesPageCtl);
}

void ExportWndController::freshEstimatedSizeOfPage(FormatPageViewController& page)
{
    // The streams are fetched anew for each estimate, so it follows the timeline as it is now. Any
    // page other than the devices page is estimated as Formats.
    const QVariantMap streams = CommonTimeline::defaultCommonTimeline().timelineStream();
    sizeCheckOf(streams).freshEstimatedSizeOfPage(page, &page == _devicesPageCtl ? ExportSizeCheck::Kind::Devices
                                                                                 : ExportSizeCheck::Kind::Formats);
}

void ExportWndController::freshEstimatedSizeOfDiscPage(ExportSizePage& page)
{
    sizeCheckOf(CommonTimeline::defaultCommonTimeline().timelineStream())
        .freshEstimatedSizeOfPage(page, ExportSizeCheck::Kind::DVD);
}

// The button's enabled state is also what ok tests, so this governs the Return key as well as the
// click.
void ExportWndController::setCanStartExport(bool enable)
{
    _btnOK->setEnabled(enable);
}

// Without a recognised page the button goes off.
void ExportWndController::freshCanStartExport()
{
    const ExportPage* page = currentExportPage();
    setCanStartExport(page && page->isCanStartExport());
}

void ExportWndController::setBtnSignInHidden(bool hidden)
{
    _btnSignIn->setHidden(hidden);
}

// A click calls the page's signIn whether the title reads Sign In or Sign Out, so the page has to
// tell the two apart by its own state. Any type other than YouTube goes to the Facebook page.
void ExportWndController::signIn()
{
    if (exportType() == ExportType::YouTube && _youtubePageCtl)
        _youtubePageCtl->signIn();
    else if (_facebookPageCtl)
        _facebookPageCtl->signIn();
}

void ExportWndController::flushSignInTitle()
{
    const ExportPage* page = exportType() == ExportType::YouTube ? _youtubePageCtl : _facebookPageCtl;
    // Without a way to sign in the button is off; the page says why.
    _btnSignIn->setEnabled(page && page->canSignIn());
    if (page && page->isAuthorized())
        setButtonTitle(_btnSignIn, localized("AuthorizedButtonTitle", "Sign Out"));
    else
        setButtonTitle(_btnSignIn, localized("UnAuthorizedButtonTitle", "Sign In"));
    // Also places the OK button again when the page was already up: showPage returns early then,
    // after a new title may have changed the button's width.
    layOutButtonBar(_contentView->width());
}

// Sets the flags alone: closeEvent reads one, and pages plugged in later take the other. Buttons
// and toolbar items on screen keep their state, unlike with enablePage.
void ExportWndController::setPageEnable(bool enable)
{
    _getPageEnable = enable;
    _bCloseEnabled = enable;
}

// Locks or frees the whole window: the upload pages, OK, Cancel, the toolbar and the close box.
// Escape and Return are covered too, since both go by the state of their buttons.
void ExportWndController::enablePage(bool enable)
{
    _getPageEnable = enable;
    for (ExportPage* page : {_youtubePageCtl, _facebookPageCtl}) {
        if (page)
            page->enablePage(enable);
    }
    // Switched on without asking the page whether it can start, so a caller that frees the window
    // has to run freshCanStartExport afterwards, as verfyUserFailed does.
    _btnOK->setEnabled(enable);
    _btnCancel->setEnabled(enable);
    _toolbarFormatsItem->setEnabled(enable);
    _toolbarDevicesItem->setEnabled(enable);
    _toolbarYoutubeItem->setEnabled(enable);
    _toolbarFacebookItem->setEnabled(enable);
    _toolbarDVDItem->setEnabled(enable);
    _bCloseEnabled = enable;
}

// While this window is up or minimised, a visible window-modal child of it blocks quitting.
// Otherwise the answer is whether the progress window is up or minimised; with neither there is
// nothing to quit and the result is false.
bool ExportWndController::isCanQuit() const
{
    if (isVisible() || isMinimized()) {
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->windowModality() == Qt::WindowModal && window->parentWidget() == this)
                return false;  // a sheet is attached
        }
        return true;
    }
    return _exportProgressWndCtl && (_exportProgressWndCtl->isVisible() || _exportProgressWndCtl->isMinimized());
}

bool ExportWndController::quitExport()
{
    if (!isCanQuit())
        return false;
    for (QWidget* window : {static_cast<QWidget*>(this), _exportProgressWndCtl.data()}) {
        if (!window)
            continue;
        // Hiding alone would keep the minimised state, and the window would still be minimised
        // when shown again.
        if (window->isMinimized())
            window->showNormal();
        window->hide();
    }
    // Told after both windows are hidden, and as a finished export, not a cancelled one.
    if (_exportDelegate)
        _exportDelegate->exportDidFinished();
    return true;
}

// The Cancel button, Escape and the close box all end here. The floating lists of both pages are
// put away before the window is hidden and the delegate is told.
void ExportWndController::cancel()
{
    _formatPageCtl->orderOutAllListWnd();
    _devicesPageCtl->orderOutAllListWnd();
    hide();
    if (_exportDelegate)
        _exportDelegate->exportDidCanceled();
}

void ExportWndController::ok()
{
    // Return and Enter call this without going through the button, so its state has to be tested
    // here.
    if (!_btnOK->isEnabled())
        return;
    _exportPipeline->ok();
}

bool ExportWndController::isExportFinished() const
{
    return _exportPipeline->isExportFinished();
}

// Null when there is no current page or when it is not an ExportSizePage, so callers have to test
// the result.
ExportSizePage* ExportWndController::exportPage()
{
    return dynamic_cast<ExportSizePage*>(currentExportPage());
}

void ExportWndController::finishEdit()
{
    if (ExportPage* page = currentExportPage())
        page->finishEdit();
}

QString ExportWndController::currentFormatName() const
{
    const FormatPageViewController* page = currentFormatPage();
    return page ? page->getCurrentFormatName() : QString();
}

QString ExportWndController::makeOutputFolderWritable()
{
    const ExportPage* page = currentExportPage();
    return page ? page->makeOutputFolderWritable() : QString();
}

void ExportWndController::makeSureOutputFolderExist()
{
    if (ExportPage* page = currentExportPage())
        page->makeSureOutputFolderExist();
}

bool ExportWndController::isCanExport() const
{
    ExportPage* page = currentExportPage();
    // Without a page nothing objects and the answer is true, whereas freshCanStartExport turns OK
    // off in that case.
    return !page || page->isCanExport();
}

QString ExportWndController::dvdTemporaryFolder() const
{
    return _dvdSteps ? _dvdSteps->temporaryFolder() : QString();
}

void ExportWndController::removeDvdTemporaryFolder()
{
    if (_dvdSteps)
        _dvdSteps->removeTemporaryFolder();
}

// False both when no steps are plugged in and when the steps decline to start.
bool ExportWndController::startDVDSteps(const ExportRequest& request)
{
    return _dvdSteps && _dvdSteps->start(*_exportPipeline, request);
}

ExportRequest::Upload ExportWndController::getUploadParam() const
{
    const ExportPage* page = currentExportPage();
    return page ? page->getUploadParam() : ExportRequest::Upload();
}

// A refusal frees the window and shows the message before false is returned, so the caller has
// nothing left to tell the user.
bool ExportWndController::verifyYoutubeIsAuthorized()
{
    if (_youtubePageCtl && _youtubePageCtl->isAuthorized())
        return true;
    verfyUserFailed();
    return false;
}

void ExportWndController::verfyUserFailed()
{
    enablePage(true);
    freshCanStartExport();
    InfoAlertController alert(this);
    alert.setAlertPanelMessage(
        {.message = localized("YoutubeUserNameInvalidMsg", "Please sign in to your YouTube account first."),
         .defaultButton = localized("OK", "OK")});
    ExportModalRunner::current().runModal(alert);
}

bool ExportWndController::uploadConvertedFile(const QString& path)
{
    // The type still comes from the current page although the window may be hidden by now:
    // exportDidStart hides the window but leaves _currentPage alone.
    return _uploadSteps && _uploadSteps->start(*_exportPipeline, exportType(), path);
}

void ExportWndController::pauseUpload(bool paused)
{
    if (_uploadSteps)
        _uploadSteps->pause(paused);
}

void ExportWndController::stopUpload()
{
    if (_uploadSteps)
        _uploadSteps->stop();
}

void ExportWndController::timelineDataCollect()
{
    if (_exportDelegate)
        _exportDelegate->timelineDataCollect();
}

// The window is hidden, not closed, before the delegate is asked to end its modal session.
void ExportWndController::exportDidStart()
{
    hide();
    if (_exportDelegate)
        _exportDelegate->endExportWndModalSession();
}

void ExportWndController::exportDidFinish()
{
    if (_exportDelegate)
        _exportDelegate->exportDidFinished();
}

// ---------------------------------------------------------------------------------------------
// Advanced settings

void ExportWndController::setAdvancedSettingMaker(AdvancedSettingMaker maker)
{
    // Reaches windows that have not made their advanced settings yet, since showAdvancedSetting
    // keeps the first one it gets. With an empty maker, such a window opens none.
    advancedSettingMaker() = std::move(maker);
}

void ExportWndController::showAdvancedSetting()
{
    // Made on first use and kept for later calls. If the maker returns null, the next call tries
    // again.
    if (!_advancedSettingWndCtl && advancedSettingMaker()) {
        _advancedSettingWndCtl = advancedSettingMaker()();
        if (_advancedSettingWndCtl)
            _advancedSettingWndCtl->setDelegate(this);
    }
    AdvancedSettingWindow* advanced = _advancedSettingWndCtl.get();
    FormatPageViewController* page = currentFormatPage();
    if (!advanced || !page)
        return;
    // The window serves both format pages, and exactly one of the two modes is set on each call.
    // The Formats mode is the one that leads to the custom entries below.
    const bool formats = page == _formatPageCtl;
    advanced->setExportForiPodiPhone(!formats);
    advanced->setExportForApple(formats);

    // A copy, so putting "Custom" into it changes what the window shows and not the page's own
    // values.
    QVariantMap values = page->currentParameter();
    const QVariantMap lists = page->getFormatInfosForKey(QStringLiteral("ListParameter")).toMap();
    const QVariantMap defaults = page->defaultParameter();
    if (advanced->exportForApple()) {
        // Values the lists do not offer are shown as "Custom" with their entries open.
        const QString custom = localized("CustomParamter", "Custom");
        const std::tuple<const QString*, bool (AdvancedSettingWindow::*)() const, void (AdvancedSettingWindow::*)()>
            settings[] = {
                {&VideoResolutionKey, &AdvancedSettingWindow::bResolution,
                 &AdvancedSettingWindow::customVideoResolution},
                {&VideoFrameRateKey, &AdvancedSettingWindow::bFrameRate, &AdvancedSettingWindow::customVideoFrameRate},
                {&VideoBitRateKey, &AdvancedSettingWindow::bVBitRate, &AdvancedSettingWindow::customVideoBitRate},
                {&AudioBitRateKey, &AdvancedSettingWindow::bABitRate, &AdvancedSettingWindow::customAudioBitRate},
            };
        // Each row ties a key to the test of whether its value is offered and to the method that
        // opens its entry. If only the frame rate is not offered, only VideoFrameRateKey becomes
        // "Custom" and the other three values stay.
        for (const auto& [key, offered, openCustom] : settings) {
            if ((advanced->*offered)())
                continue;
            values.insert(*key, custom);
            (advanced->*openCustom)();
        }
    }
    // With no values or no lists to choose from, the window is not run and the page keeps its
    // settings.
    if (values.isEmpty() || lists.isEmpty())
        return;
    advanced->setDefaultParameter(defaults);
    advanced->setOutputBoxListAryValue(lists);
    advanced->setOutPutBoxValue(values);
    advanced->setExportParameter(page->exportParameter());
    advanced->exportParameterSpecialShow();
    // Only a result of 1 writes the settings back to the page; any other leaves the page as it
    // was. The window is put away in both cases.
    if (advanced->runModal() == 1)
        page->setOutPutBoxValue(advanced->getSetting());
    advanced->orderOut();
}

// Reached through the ExportQuitAdvancedSetting notification observed in the constructor. The
// custom values are saved whatever the code is, and before the modal run is stopped.
void ExportWndController::quitAdvancedSetting(int code)
{
    if (!_advancedSettingWndCtl)
        return;
    _advancedSettingWndCtl->saveCustomParameter();
    _advancedSettingWndCtl->stopModal(code);
}

void ExportWndController::currentUserDefaultSetting()
{
    if (FormatPageViewController* page = currentFormatPage(); page && _advancedSettingWndCtl)
        _advancedSettingWndCtl->setDefaultParameter(page->defaultParameter());
}

QVariant ExportWndController::outputBoxDefaultsParamertes() const
{
    const FormatPageViewController* page = currentFormatPage();
    if (!page)
        return {};
    static const QStringList devices{"Apple TV", "Apple Generic", "Playstation", "PSP"};
    static const QStringList formats{"MOV", "MP4"};
    // The first "Text" entry is the profile's name. "PSP" gets its defaults on the Devices page
    // but not on Formats, and "MP4" the other way round; an empty list gives an empty name, which
    // matches neither.
    const QString name = page->getFormatInfosForKey(QStringLiteral("Text")).toStringList().value(0);
    if (!(page == _devicesPageCtl ? devices : formats).contains(name))
        return {};
    return page->getFormatInfosForKey(QStringLiteral("ListParameterDefault"));
}

void ExportWndController::updateFormatPageValue(const QVariantMap& values)
{
    // An empty map is dropped here, so it cannot replace the page's values.
    if (FormatPageViewController* page = currentFormatPage(); page && !values.isEmpty())
        page->setOutPutBoxValue(values);
}

double ExportWndController::estimatedSize(const QString& videoCodec, const QString& resolution,
                                          const QString& frameRate, const QString& bitrate, const QString& audioCodec,
                                          const QString& channel, const QString& sampleRate,
                                          const QString& audioBitrate) const
{
    // The page turns the texts into a record, so without a format page there is nothing to
    // estimate and the result is 0.
    const FormatPageViewController* page = currentFormatPage();
    if (!page)
        return 0;
    return estimatedSizeForMediaParameter(page->mediaParameter(videoCodec, resolution, frameRate, bitrate, audioCodec,
                                                               channel, sampleRate, audioBitrate));
}

double ExportWndController::estimatedSizeForMediaParameter(const MediaParameter& record) const
{
    const QVariantMap streams = CommonTimeline::defaultCommonTimeline().timelineStream();
    return sizeCheckOf(streams).estimatedSizeForMediaParameter(record);
}

// ---------------------------------------------------------------------------------------------
// Window events

void ExportWndController::closeEvent(QCloseEvent* event)
{
    // Qt's own close is refused each time; cancel hides the window instead, so the close box also
    // tells the delegate. While _bCloseEnabled is false the click has no effect.
    event->ignore();
    if (_bCloseEnabled)
        cancel();
}

void ExportWndController::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape does nothing while Cancel is off, and in neither case does it go on to
        // QMainWindow.
        if (_btnCancel->isEnabled())
            cancel();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: ok(); return;
    default: QMainWindow::keyPressEvent(event);
    }
}

// Puts the pages' floating lists away when the focus moves to a window that is not one of them,
// this one included.
void ExportWndController::focusWindowChanged(QWindow* window)
{
    for (FormatPageViewController* page : {_formatPageCtl, _devicesPageCtl}) {
        for (const SuspensionWindow* list : {page->mainListWindow(), page->sonListWindow()}) {
            // A list that has not been shown yet can have a null window handle, which would match
            // the null Qt sends when the application loses the focus; hence the test of `window`.
            if (window && list && list->windowHandle() == window)
                return;  // a floating list of a page took the focus
        }
    }
    // This window became key, or another one took main from it.
    _formatPageCtl->orderOutAllListWnd();
    _devicesPageCtl->orderOutAllListWnd();
}
