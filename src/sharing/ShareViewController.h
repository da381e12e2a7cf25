// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sharing/JSMsgListener.h"
#include "sharing/SignInSheet.h"

#include <QDialog>
#include <QList>

class KZWebView;
class QPushButton;

// The sign-in sheet (one per process, deleted when it quits): a web view of the sign-in page
// above "Quit", shown as a window-modal sheet over the Share window. While it is up the waiting pages (its author
// delegates) are disabled; closing it ("Quit", Escape, the page's "close" message or its
// window.close(), or a caller) enables them again and forgets them. It is the bridge's
// listener for "getVersion", "authCallback" and "close"; the bridge talks only to pages of
// the sign-in origin the sheet was opened with and to the bundle's own pages, and the page
// goes only there and to the sign-in's loopback redirect.
class ShareViewController : public QDialog, public sharing::SignInSheet, public JSMsgListener {
    Q_OBJECT
public:
    static ShareViewController& sharedShareViewController();
    ~ShareViewController() override;

    // SignInSheet.
    void setAuthorDelegate(sharing::SignInSheetDelegate* delegate) override;
    void removeAuthorDelegate(sharing::SignInSheetDelegate* delegate) override;
    void loadWebViewInWindow(QWidget* parent, const QUrl& url) override;
    void showWaitingPage(QWidget* parent) override;
    void closeShareViewWindow() override;
    void runPageScript(const QString& script) override;

    // JSMsgListener.
    Reply getVersion(const QVariant& paras) override;
    Reply authCallback(const QVariant& paras) override;
    Reply closeWebWindow(const QVariant& paras) override;
    void webViewDidFinishLoad(KZWebView* view) override;

    KZWebView* authorWebView() const { return _authorWebView; }
    QPushButton* quitButton() const { return _quitShareViewBtn; }
    const QList<sharing::SignInSheetDelegate*>& authorDelegates() const { return _delegates; }

protected:
    void reject() override;

private:
    ShareViewController();
    void beginSheet(QWidget* parent);
    void sheetWindowDidEnd(int returnCode);
    static QString bundlePagesFolder();

    KZWebView* _authorWebView;
    QPushButton* _quitShareViewBtn;
    QList<sharing::SignInSheetDelegate*> _delegates;
};
