#include "sharing/KZWebView.h"

#include "dialogs/ProgressSpinner.h"
#include "platform/Bundle.h"
#include "sharing/DistributeJSMsg.h"

#include <QAction>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>

KZWebView::KZWebView(QWidget* parent)
    : QWebEngineView(parent)
    , _profile(new QWebEngineProfile(this))
    , _progress(new ProgressSpinner(this))
{
    _profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    _profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    setPage(new QWebEnginePage(_profile, this));
    setAcceptDrops(false);
    _progress->resize(30, 30);
    _progress->hide();
    connect(this, &QWebEngineView::loadStarted, this, &KZWebView::loadStarted);
    connect(this, &QWebEngineView::loadFinished, this, &KZWebView::loadFinished);
    connect(page(), &QWebEnginePage::windowCloseRequested, this, &KZWebView::closeRequested);
}

KZWebView::~KZWebView()
{
    // The page goes before its profile.
    delete page();
}

QString KZWebView::errorPagePath() const
{
    const QString name = _strErrorHtmlName.isEmpty() ? QStringLiteral("404.html") : _strErrorHtmlName;
    return QDir(platform::Bundle::mainBundle().resourcePath()).filePath(QStringLiteral("html/") + name);
}

void KZWebView::reqeustDefault()
{
    _curReloadPath = errorPagePath();
    load(QUrl::fromLocalFile(_curReloadPath));
}

void KZWebView::reload()
{
    if (!_curReloadPath.isEmpty() && _curReloadPath == errorPagePath()) {
        stop();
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
    return nullptr;
}

void KZWebView::contextMenuEvent(QContextMenuEvent* event)
{
    if (_isDisableContextMenuItems)
        return;
    QMenu* menu = createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        if (action == pageAction(QWebEnginePage::Back) || action == pageAction(QWebEnginePage::Forward)) {
            menu->removeAction(action);
        } else if (action == pageAction(QWebEnginePage::Reload)) {
            QAction* reloadAction = new QAction(action->text(), menu);
            connect(reloadAction, &QAction::triggered, this, &KZWebView::reload);
            menu->insertAction(action, reloadAction);
            menu->removeAction(action);
        }
    }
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
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        event->ignore();
        return true;
    default:
        return QWebEngineView::eventFilter(watched, event);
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
    _progress->raise();
}

void KZWebView::loadStarted()
{
    placeSpinner();
    _progress->show();
    _progress->startAnimation();
    // The page's inner widget takes the drops WebEngine would accept: it gets none.
    if (focusProxy()) {
        focusProxy()->setAcceptDrops(false);
        focusProxy()->installEventFilter(this);
    }
}

void KZWebView::loadFinished(bool ok)
{
    _progress->stopAnimation();
    _progress->hide();
    history()->clear();
    if (!ok) {
        const QUrl failing = page()->requestedUrl();
        const bool embeddedPlayer =
            failing.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash) == QUrl(QStringLiteral("http://www.youtube.com/embed"));
        if (!embeddedPlayer && !isErrorHtml())
            reqeustDefault();
        return;
    }
    emit pageLoaded(ok);
    DistributeJSMsg::sharedDistributeJSMsg().webViewDidFinishLoad(this);
}
