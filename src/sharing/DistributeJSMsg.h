// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sharing/JSMsgListener.h"

#include <QList>
#include <QString>
#include <QVariantMap>

class JS_Communicate_OC;
class KZWebView;

// The web page bridge's dispatcher (one per process): a page message goes, by its "func", to
// the registered listeners in registration order (the last one that answers decides the
// reply, {"status": "200"} otherwise); "openBrowser" opens its http(s) "url" in the user's
// browser, one link per click or key press of the user in the page, and answers what it did:
// "200" opened, "400" not a web link, "403" no gesture of the user to open it for (or nobody
// listening), "500" the browser did not take it. It also prepares a web view for a page and
// calls the page.
class DistributeJSMsg {
public:
    static DistributeJSMsg& sharedDistributeJSMsg();

    // Registers `listener` once (not owned); removing an unknown one changes nothing.
    void setDistributeDelegate(JSMsgListener* listener);
    void removeDistributeDelegate(JSMsgListener* listener);
    const QList<JSMsgListener*>& listeners() const { return _delegateArray; }

    // Prepares `view` (the bridge, user agent, no history; its profile keeps no cache) and
    // loads `url`, showing the error page if it has not loaded in time.
    void loadWebView(KZWebView* view, const QString& url);
    // The dispatch of one page message from the page in `from` (none: no user gesture).
    QVariantMap returnOC_DicAfterGetJS_Dic(const QVariantMap& message, KZWebView* from = nullptr);
    // Calls the page's "KZJavascriptFunction" with `dictionary` as JSON text.
    void returnJS_DicAfterSendOC_Dic(const QVariantMap& dictionary, KZWebView* view);
    // A page finished loading: every listener is told.
    void webViewDidFinishLoad(KZWebView* view);

private:
    DistributeJSMsg();
    QVariantMap openBrowser(const QVariant& paras, KZWebView* from) const;

    JS_Communicate_OC& _jsComOC;
    QList<JSMsgListener*> _delegateArray;
};
