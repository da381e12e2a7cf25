// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/KZWebView.h"

#include "dialogs/ProgressSpinner.h"
#include "platform/Bundle.h"
#include "platform/DesktopServices.h"
#include "sharing/DistributeJSMsg.h"
#include "sharing/SignInWebPage.h"

#include <QAction>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>

// Runs the sign-in page with a spinner, a time-out and a local error page to fall back on.
// loadWithTimeout starts the timer and the load, loadingChanged passes the page's progress to the
// spinner and loadFinished, and failures, time-outs and refused redirects end in reqeustDefault.
// _curReloadPath ties these together: while it names the error page, isErrorHtml keeps a further
// failure from loading that page again. The event filter on the page's inner widget notes the
// user's gestures, which openOutside spends on links.
KZWebView::KZWebView(QWidget* parent)
    : QWebEngineView(parent), _profile(new QWebEngineProfile(this)), _page(new SignInWebPage(_profile, this)),
      _progress(new ProgressSpinner(this))
{
    // Nothing is cached, so nothing needs emptying before a page is loaded.
    _profile->setHttpCacheType(QWebEngineProfile::NoCache);
    _profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    followPage();
    setAcceptDrops(false);
    _progress->resize(30, 30);
    _progress->hide();
    _loadTimeout.setSingleShot(true);
    _loadTimeout.setInterval(kDefaultLoadTimeoutMs);
    connect(&_loadTimeout, &QTimer::timeout, this, &KZWebView::loadTimedOut);
    // A gesture belongs to the page it was made in.
    connect(this, &QWebEngineView::urlChanged, this, [this] { _gestureTaken = true; });
}

// Left to QObject, the children would be deleted in order of creation, the profile first.
KZWebView::~KZWebView()
{
    // The pages go before their profile.
    qDeleteAll(findChildren<SignInWebPage*>(Qt::FindDirectChildrenOnly));
}

// Needed once for each new page: the connections belong to the page object and end with it.
void KZWebView::followPage()
{
    setPage(_page);
    connect(_page, &QWebEnginePage::loadingChanged, this, &KZWebView::loadingChanged);
    connect(_page, &QWebEnginePage::windowCloseRequested, this, &KZWebView::closeRequested);
    connect(_page, &SignInWebPage::leftOrigins, this, &KZWebView::openOutside);
}

void KZWebView::renewPage()
{
    SignInWebPage* old = _page;
    _page = new SignInWebPage(_profile, this);
    followPage();
    // With it goes its widget, which must not outlive it.
    delete old;
}

// Worked out anew at each call, so a name set while an error page is shown also changes what
// reload compares with.
QString KZWebView::errorPagePath() const
{
    const QString name = _strErrorHtmlName.isEmpty() ? QStringLiteral("404.html") : _strErrorHtmlName;
    return QDir(platform::Bundle::mainBundle().resourcePath()).filePath(QStringLiteral("html/") + name);
}

void KZWebView::loadWithTimeout(const QUrl& url)
{
    // From here the wanted page counts as the one shown, so its failure brings up the error page.
    // The address for a later reload is not kept here: it comes from setStrUrlRequest.
    _curReloadPath.clear();
    _loadTimeout.start();
    // A navigation still pending (the blank page of the sheet's last end) would stop this load.
    stop();
    load(url);
}

void KZWebView::loadTimedOut()
{
    qInfo() << "the sign-in page did not load in" << _loadTimeout.interval() / 1000 << "s: the error page is shown";
    stop();
    // With the error page already up, loading it again would gain nothing.
    if (!isErrorHtml())
        reqeustDefault();
}

// The view keeps no copy of the origins and renewPage hands none on, so they are set again after
// it.
void KZWebView::setAllowedOrigins(const QStringList& origins)
{
    _page->setAllowedOrigins(origins);
}

void KZWebView::openOutside(const QUrl& url, QWebEnginePage::NavigationType type)
{
    // The type is tested first, so that only a link click uses up the gesture.
    if (type == QWebEnginePage::NavigationTypeLinkClicked && takeUserGesture())
        platform::DesktopServices::current().openLink(url.toString(QUrl::FullyEncoded));
    // A server's redirect of a page being loaded takes the sheet nowhere: the error page shows.
    if (type == QWebEnginePage::NavigationTypeRedirect && !isErrorHtml())
        reqeustDefault();
}

// After a click at 0 ms, a call at 4000 ms gets true and one at 4500 ms false, since the gesture
// is spent. Unspent, it still counts at 5000 ms but not at 5001. isValid is asked before elapsed,
// which means nothing on a timer never started.
bool KZWebView::takeUserGesture()
{
    if (_gestureTaken || !_lastGesture.isValid() || _lastGesture.elapsed() > kGestureLifetimeMs)
        return false;
    _gestureTaken = true;
    return true;
}

void KZWebView::reqeustDefault()
{
    // Set before the load: if the error page itself fails, loadFinished finds isErrorHtml true and
    // stops there instead of looping.
    _curReloadPath = errorPagePath();
    load(QUrl::fromLocalFile(_curReloadPath));
}

void KZWebView::reload()
{
    if (!_curReloadPath.isEmpty() && _curReloadPath == errorPagePath()) {
        stop();
        // No longer the error page's path, so a second failure shows the error page again. Unlike
        // loadWithTimeout, this way starts no timer.
        _curReloadPath = _strUrlRequest;
        load(QUrl(_strUrlRequest));
        return;
    }
    stop();
    page()->triggerAction(QWebEnginePage::ReloadAndBypassCache);
}

bool KZWebView::isErrorHtml() const
{
    const QString name = _strErrorHtmlName.isEmpty() ? QStringLiteral("404.html") : _strErrorHtmlName;
    return !_curReloadPath.isEmpty() && QFileInfo(_curReloadPath).fileName() == name;
}

QWebEngineView* KZWebView::createWindow(QWebEnginePage::WebWindowType)
{
    // Null tells WebEngine that there is no view for the new window, so none opens.
    return nullptr;
}

void KZWebView::contextMenuEvent(QContextMenuEvent* event)
{
    if (_isDisableContextMenuItems)
        return;
    QMenu* menu = createStandardContextMenu();
    // actions() returns a copy of the list, so the menu can be changed inside the loop. Actions
    // are matched by pointer, as their texts are translated.
    for (QAction* action : menu->actions()) {
        if (action == pageAction(QWebEnginePage::Back) || action == pageAction(QWebEnginePage::Forward)) {
            menu->removeAction(action);
        } else if (action == pageAction(QWebEnginePage::Reload)) {
            // The standard action would reload the error page itself; this one goes through
            // reload(). It takes the old one's place, and its text, before that is removed.
            QAction* reloadAction = new QAction(action->text(), menu);
            connect(reloadAction, &QAction::triggered, this, &KZWebView::reload);
            menu->insertAction(action, reloadAction);
            menu->removeAction(action);
        }
    }
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void KZWebView::dragEnterEvent(QDragEnterEvent* event)
{
    event->ignore();
}

void KZWebView::dragMoveEvent(QDragMoveEvent* event)
{
    event->ignore();
}

void KZWebView::dropEvent(QDropEvent* event)
{
    event->ignore();
}

bool KZWebView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
        // Noted before the page gets the event, so that a link it opens in answer finds the
        // gesture. The event is then passed on, while drags and drops are swallowed.
        _lastGesture.start();
        _gestureTaken = false;
        return QWebEngineView::eventFilter(watched, event);
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: event->ignore(); return true;
    default: return QWebEngineView::eventFilter(watched, event);
    }
}

void KZWebView::resizeEvent(QResizeEvent* event)
{
    QWebEngineView::resizeEvent(event);
    placeSpinner();
}

void KZWebView::placeSpinner()
{
    _progress->move(width() / 2, height() / 2);
    // The page's widget shares this parent and would otherwise cover the spinner.
    _progress->raise();
}

void KZWebView::loadingChanged(const QWebEngineLoadingInfo& info)
{
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus: loadStarted(); break;
    case QWebEngineLoadingInfo::LoadSucceededStatus: loadFinished(true); break;
    case QWebEngineLoadingInfo::LoadFailedStatus: loadFinished(false); break;
    // Stopped by the next navigation, by a step of the page that was refused, or by our stop:
    // the page stays, and a wanted page that never loads runs into the time-out.
    case QWebEngineLoadingInfo::LoadStoppedStatus: stopSpinner(); break;
    }
}

void KZWebView::stopSpinner()
{
    _progress->stopAnimation();
    _progress->hide();
}

void KZWebView::loadStarted()
{
    placeSpinner();
    _progress->show();
    _progress->startAnimation();
    // Called at the start and the end of a load, because WebEngine may change its inner widget
    // between pages. Installing the same filter twice does not make it run twice.
    watchPageWidget();
}

void KZWebView::watchPageWidget()
{
    // The page's inner widget takes the drops WebEngine would accept (it gets none) and the
    // user's clicks and key presses (noted as gestures).
    if (focusProxy()) {
        focusProxy()->setAcceptDrops(false);
        focusProxy()->installEventFilter(this);
    }
}

void KZWebView::loadFinished(bool ok)
{
    // Also reached when the error page has loaded, so a timer left running by a refused redirect
    // ends here too.
    _loadTimeout.stop();
    stopSpinner();
    watchPageWidget();
    history()->clear();
    if (!ok) {
        const QUrl failing = page()->requestedUrl();
        const bool embeddedPlayer = failing.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash)
                                    == QUrl(QStringLiteral("http://www.youtube.com/embed"));
        if (!embeddedPlayer && !isErrorHtml())
            reqeustDefault();
        return;
    }
    // A loaded error page gets here too; isErrorHtml tells the two apart.
    emit pageLoaded(ok);
    DistributeJSMsg::sharedDistributeJSMsg().webViewDidFinishLoad(this);
}
