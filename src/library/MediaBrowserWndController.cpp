// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/MediaBrowserWndController.h"

#include "library/IM_MediaBrowserController.h"
#include "library/IM_Player.h"
#include "library/MediaBrowserSources.h"
#include "library/MediaFileKinds.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"
#include "toolkit/CloseOnEscape.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Runs the media browser window: a tool bar picks the page, the browser shows it, and this class
// answers the browser's requests as its delegate. Page changes go from a tool bar action through a
// show method to the browser, and files the user adds come back through addMedias to the window's
// owner. The preview player is made on first request and shared from then on. The browser may be
// null, so each use of it is guarded. Teardown has a fixed order, because the browser uses the
// player until it goes.
const QString kExportWnd = QStringLiteral("exportWnd");
const QSize kPlayerHolder(100, 70);

}  // namespace

// The browser is made before the tool bar, so the page actions have something to act on once the
// user can reach them.
MediaBrowserWndController::MediaBrowserWndController(QWidget* parent, const BrowserMaker& makeBrowser)
    // A window of its owner's (the main window's): the window system keeps it above it. It can be
    // sized and maximized; it asks for no minimize button, as it is hidden with its owner.
    : QMainWindow(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                              | Qt::WindowCloseButtonHint),
      _customView(new QWidget(this)), _windowToolbar(new QToolBar(this)), _toolbarItems(new QActionGroup(this))
{
    setObjectName(QStringLiteral("MediaBrowserWnd"));
    // Closing this window does not count towards quitting the application when its last window
    // closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    closeOnEscape(*this);
    resize(820, 560);
    setMinimumSize(560, 380);
    _customView->setObjectName(QStringLiteral("MediaBrowserCustomView"));
    // The selector names this one widget, so the background colour does not spread to the
    // browser's view inside it.
    _customView->setStyleSheet(QStringLiteral("#MediaBrowserCustomView { background: #17191D; }"));
    _customView->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(_customView);
    layout->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(_customView);

    initMediaBrowser(makeBrowser);
    if (_browser)
        layout->addWidget(_browser->view());
    setWindowTitle(platform::LocalizedString(QStringLiteral("MBWndTitle"), QStringLiteral("MediaBrowser")));
    // The icons are looked up under this same name in addToolbarItem, so the file has to be
    // registered before buildToolbar runs.
    SlicesManager::defaultManager().addConfigFile(
        platform::Bundle::mainBundle().pathForResource(kExportWnd, QStringLiteral("xml")));
    buildToolbar();
    // This only marks the item. setChecked does not emit triggered, so showMoviesPage is not run
    // and no page is requested from here.
    _toolbarMoviesItem->setChecked(true);
    // Registered with this window as the observer, which is what lets the destructor remove it by
    // the same pointer.
    platform::NotificationCenter::defaultCenter().addObserver(
        VideoRecorderDidFinishedNotification, {}, [this](const platform::Notification&) { videoRecorderDidFinished(); },
        this);
}

MediaBrowserWndController::~MediaBrowserWndController()
{
    // The observer goes first, so a finished recording cannot call into a window being destroyed.
    // The browser goes next, while the player it lets go of still exists. The player is released
    // last, with the widget that holds its view still alive, since members are destroyed in
    // reverse order of declaration.
    platform::NotificationCenter::defaultCenter().removeObserversOf(this);
    _browser.reset();
    if (_player)
        _player->releasePlayer();
}

void MediaBrowserWndController::initMediaBrowser(const BrowserMaker& makeBrowser)
{
    // Only an empty maker falls back to the default browser. A maker that returns null is taken at
    // its word, and the window stays empty.
    _browser = makeBrowser ? makeBrowser() : std::make_unique<IM_MediaBrowserController>();
    if (!_browser)
        return;
    _browser->setDelegate(this);
    _browser->setProductName(
        platform::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("CFBundleName")).toString());
    // These are the same lists that the file kind tests below use, so what the browser is told to
    // list agrees with how a file is classified.
    _browser->setVideoExtension(MediaFileKinds::kVideoExtensions);
    _browser->setAudioExtension(MediaFileKinds::kAudioExtensions);
    _browser->setPictureExtension(MediaFileKinds::kPictureExtensions);
}

void MediaBrowserWndController::buildToolbar()
{
    _windowToolbar->setObjectName(QStringLiteral("MediaBrowserToolbar"));
    _windowToolbar->setMovable(false);
    _windowToolbar->setFloatable(false);
    _windowToolbar->setIconSize(QSize(32, 32));
    _windowToolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    _windowToolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    QPalette colours = _windowToolbar->palette();
    colours.setColor(QPalette::Window, QColor(0x2A, 0x2E, 0x35));
    colours.setColor(QPalette::Button, QColor(0x2A, 0x2E, 0x35));
    colours.setColor(QPalette::ButtonText, QColor(0xE8, 0xEA, 0xED));
    _windowToolbar->setPalette(colours);
    _windowToolbar->setAutoFillBackground(true);
    addToolBar(Qt::TopToolBarArea, _windowToolbar);
    // Checking one item unchecks the others, so the page methods only ever check their own.
    _toolbarItems->setExclusive(true);
    _toolbarMoviesItem = addToolbarItem({.identifier = QStringLiteral("TQToolbarMediaBowserMoviesItem"),
                                         .slice = QStringLiteral("MediaBrowser_MoviesItem_normal"),
                                         .labelKey = QStringLiteral("MBMoviePageName"),
                                         .label = QStringLiteral("Movies")},
                                        &MediaBrowserWndController::showMoviesPage);
    _toolbarAudiosItem = addToolbarItem({.identifier = QStringLiteral("TQToolbarMediaBowserAudiosItem"),
                                         .slice = QStringLiteral("MediaBrowser_AudiosItem_normal"),
                                         .labelKey = QStringLiteral("MBAudioPageName"),
                                         .label = QStringLiteral("Audios")},
                                        &MediaBrowserWndController::showAudiosPage);
    _toolbarImagesItem = addToolbarItem({.identifier = QStringLiteral("TQToolbarMediaBowserImagesItem"),
                                         .slice = QStringLiteral("MediaBrowser_ImagesItem_normal"),
                                         .labelKey = QStringLiteral("MBImagePageName"),
                                         .label = QStringLiteral("Images")},
                                        &MediaBrowserWndController::showImagesPage);
}

QAction* MediaBrowserWndController::addToolbarItem(const ToolbarItem& shown, void (MediaBrowserWndController::*show)())
{
    // Giving the action group as parent also adds the action to the group, which is what makes the
    // exclusive choice work, and leaves the group to delete it.
    auto* item = new QAction(QIcon(SlicesManager::defaultManager().sliceNamed(shown.slice, kExportWnd)),
                             platform::LocalizedString(shown.labelKey, shown.label), _toolbarItems);
    item->setObjectName(shown.identifier);
    item->setCheckable(true);
    // triggered comes from a user's choice and not from setChecked, so a page method can check its
    // own item without calling itself again.
    connect(item, &QAction::triggered, this, show);
    _windowToolbar->addAction(item);
    return item;
}

// --- Pages ----------------------------------------------------------------------------------------

void MediaBrowserWndController::showMoviesPage()
{
    // Needed when the page is shown from code: a click has already checked the item, but a direct
    // call has not.
    _toolbarMoviesItem->setChecked(true);
    if (_browser)
        _browser->displayPage(MediaBrowserSources::MoviesPage);
}

void MediaBrowserWndController::showAudiosPage()
{
    _toolbarAudiosItem->setChecked(true);
    if (_browser)
        _browser->displayPage(MediaBrowserSources::AudiosPage);
}

void MediaBrowserWndController::showImagesPage()
{
    _toolbarImagesItem->setChecked(true);
    if (_browser)
        _browser->displayPage(MediaBrowserSources::ImagesPage);
}

void MediaBrowserWndController::videoRecorderDidFinished()
{
    show();
    raise();
    activateWindow();
    // The browser is sent straight to a row here, without showMoviesPage, so the tool bar has to
    // be brought in step by hand.
    _toolbarMoviesItem->setChecked(true);
    // The row is found by its name, so this text must stay equal to the one given in
    // MediaBrowserSources::sourcesOfPage.
    if (_browser)
        _browser->selectSpecifyPageAndRow(MediaBrowserSources::MoviesPage, QStringLiteral("Recordings"));
}

void MediaBrowserWndController::stopMediaBrowserPlayer()
{
    if (_browser)
        _browser->stopPlayer();
}

void MediaBrowserWndController::closeEvent(QCloseEvent* event)
{
    // The base class decides first. If the close is refused, the window stays open and the preview
    // goes on.
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        stopMediaBrowserPlayer();
}

// --- What the browser asks --------------------------------------------------------------------------

MediaBrowserPlayer* MediaBrowserWndController::player()
{
    if (_player)
        return _player.get();
    // Both objects are held in locals until the view is made. On failure they are destroyed and
    // the members stay null, so the next request tries again.
    auto holder = std::make_unique<QWidget>();
    holder->resize(kPlayerHolder);
    auto made = std::make_unique<IM_Player>();
    if (!made->makeView(holder.get())) {
        WriteLog(QStringLiteral("Media Delegate can not create player"));
        return nullptr;
    }
    // The window keeps ownership of both; the browser gets a plain pointer that must not outlive
    // them.
    _playerSuperView = std::move(holder);
    _player = std::move(made);
    return _player.get();
}

int MediaBrowserWndController::fileType(const QString& path)
{
    // Passed on as a plain number: -1 for unknown, 0 for video, 1 for audio and 2 for picture.
    return MediaFileKinds::fileType(path);
}

bool MediaBrowserWndController::isVideoFile(const QString& path)
{
    return MediaFileKinds::isVideoFile(path);
}

bool MediaBrowserWndController::isAudioFile(const QString& path)
{
    return MediaFileKinds::isAudioFile(path);
}

bool MediaBrowserWndController::isPictureFile(const QString& path)
{
    return MediaFileKinds::isPictureFile(path);
}

bool MediaBrowserWndController::addMedias(const QStringList& paths, QString*)
{
    // The result tells only whether the list held files: it is true even when no delegate is set.
    // The error string is left untouched either way.
    if (paths.isEmpty()) {
        WriteLog(QStringLiteral("add an empty array from mediabrowser"));
        return false;
    }
    if (_delegate)
        _delegate->mediabrowserAddFilesButtonClicked(this, paths);
    return true;
}
