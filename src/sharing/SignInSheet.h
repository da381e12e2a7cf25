// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>
#include <QVariantMap>

class QWidget;

namespace sharing {

// What the sign-in sheet calls on the pages waiting for a result (its author delegates).
class SignInSheetDelegate {
public:
    virtual ~SignInSheetDelegate() = default;

    virtual void setPageEnable(bool enable) { (void)enable; }
    // A page's "authCallback" message with its parameters.
    virtual void authorizeDidFinishWithInfo(const QVariantMap& info) { (void)info; }
    // The sheet ended (closed by "Quit", the page or a caller).
    virtual void sheetDidEnd() {}
    // A page finished loading in the sheet.
    virtual void webViewDidFinishLoad() {}
};

// The sheet a sign-in page is shown in over the Share window (ShareViewController); tests
// give the sign-in a fake. A sheet is also a QObject: the sign-in forgets it when it is deleted.
class SignInSheet {
public:
    virtual ~SignInSheet() = default;

    virtual void setAuthorDelegate(SignInSheetDelegate* delegate) = 0;
    virtual void removeAuthorDelegate(SignInSheetDelegate* delegate) = 0;
    // Shows the sheet on `parent`'s window with the page at `url`.
    virtual void loadWebViewInWindow(QWidget* parent, const QUrl& url) = 0;
    // Shows the sheet with the page that waits for a sign-in in the user's browser.
    virtual void showWaitingPage(QWidget* parent) = 0;
    // Ends the sheet: the delegates get setPageEnable(true) and sheetDidEnd(), then are forgotten.
    virtual void closeShareViewWindow() = 0;
    // Runs `script` in the page the sheet shows.
    virtual void runPageScript(const QString& script) = 0;
};

}  // namespace sharing
