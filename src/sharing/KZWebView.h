// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QWebEngineView>

class ProgressSpinner;
class QWebEngineLoadingInfo;
class QWebEngineProfile;
class SignInWebPage;

// The web view of the sign-in sheet: an off-the-record profile of its own that keeps no cache
// and no cookies, a spinner while a page loads, the local error page ("html/404.html" of the
// bundle, or the set name) when loading fails or takes too long, a context menu without Back
// and Forward (Reload reloads the wanted page when the error page is shown), no drops, no new
// windows. The page goes only to the allowed origins; a link to anywhere else that the user
// clicked opens in the user's browser. Clicks and key presses of the user in the page are
// noted, so that a page can open one link per gesture. A page's window.close() is reported as
// closeRequested.
class KZWebView : public QWebEngineView {
    Q_OBJECT
public:
    static constexpr int kDefaultLoadTimeoutMs = 30000;
    // How long a click or key press lets the page open a link.
    static constexpr int kGestureLifetimeMs = 5000;

    explicit KZWebView(QWidget* parent = nullptr);
    ~KZWebView() override;

    // Puts a new page in place of the shown one (which is deleted), on the same profile, so that
    // nothing of the pages shown before (a load stopped by the time-out, the error page) stays
    // with the view. Not from a call of the page itself.
    void renewPage();
    // Loads `url`; when it has not finished loading in the time-out, the error page is shown.
    void loadWithTimeout(const QUrl& url);
    void setLoadTimeoutMs(int timeout) { _loadTimeout.setInterval(timeout); }
    // The origins the page may go to (SignInWebPage).
    void setAllowedOrigins(const QStringList& origins);
    // True once for a click or key press of the user in the page within kGestureLifetimeMs.
    bool takeUserGesture();

    QString strUrlRequest() const { return _strUrlRequest; }
    void setStrUrlRequest(const QString& url) { _strUrlRequest = url; }
    QString strErrorHtmlName() const { return _strErrorHtmlName; }
    void setStrErrorHtmlName(const QString& name) { _strErrorHtmlName = name; }
    bool isDisableContextMenuItems() const { return _isDisableContextMenuItems; }
    void setIsDisableContextMenuItems(bool disable) { _isDisableContextMenuItems = disable; }

    // Shows the local error page.
    void reqeustDefault();
    // Loads the wanted page afresh while the error page is shown; else the standard reload.
    void reload();
    // The error page is what the view's own loads last put in it.
    bool isErrorHtml() const;
    // The bundle's path of the error page.
    QString errorPagePath() const;
    ProgressSpinner* spinner() const { return _progress; }

signals:
    void closeRequested();
    // A page finished loading (not the error page's own failure).
    void pageLoaded(bool ok);

protected:
    QWebEngineView* createWindow(QWebEnginePage::WebWindowType type) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadingChanged(const QWebEngineLoadingInfo& info);
    void loadStarted();
    // A page loaded, or failed to (the error page is shown then).
    void loadFinished(bool ok);
    void stopSpinner();
    void loadTimedOut();
    void followPage();
    void watchPageWidget();
    void placeSpinner();
    // A place the page may not go to: the user's browser opens it when the user clicked it.
    void openOutside(const QUrl& url, QWebEnginePage::NavigationType type);

    QWebEngineProfile* _profile;
    SignInWebPage* _page;
    ProgressSpinner* _progress;
    QTimer _loadTimeout;
    QElapsedTimer _lastGesture;
    bool _gestureTaken = true;
    QString _strUrlRequest;
    QString _curReloadPath;
    QString _strErrorHtmlName;
    bool _isDisableContextMenuItems = false;
};
