#pragma once

#include <QString>
#include <QWebEngineView>

class ProgressSpinner;
class QWebEngineProfile;

// The web view of the sign-in sheet: an off-the-record profile of its own (no cache on disk,
// no cookies kept), a spinner while a page loads, the local error page ("html/404.html" of
// the bundle, or the set name) when loading fails, a context menu without Back and Forward
// (Reload reloads the wanted page when the error page is shown), no drops, no new windows. A
// page's window.close() is reported as closeRequested.
class KZWebView : public QWebEngineView {
    Q_OBJECT
public:
    explicit KZWebView(QWidget* parent = nullptr);
    ~KZWebView() override;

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
    void loadStarted();
    void loadFinished(bool ok);
    void placeSpinner();

    QWebEngineProfile* _profile;
    ProgressSpinner* _progress;
    QString _strUrlRequest;
    QString _curReloadPath;
    QString _strErrorHtmlName;
    bool _isDisableContextMenuItems = false;
};
