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
// browser. It also prepares a web view for a page and calls the page.
class DistributeJSMsg {
public:
    static DistributeJSMsg& sharedDistributeJSMsg();

    // Registers `listener` once (not owned); removing an unknown one changes nothing.
    void setDistributeDelegate(JSMsgListener* listener);
    void removeDistributeDelegate(JSMsgListener* listener);
    const QList<JSMsgListener*>& listeners() const { return _delegateArray; }

    // Prepares `view` (the bridge, user agent, no history, emptied cache) and loads `url`.
    void loadWebView(KZWebView* view, const QString& url);
    // The dispatch of one page message.
    QVariantMap returnOC_DicAfterGetJS_Dic(const QVariantMap& message);
    // Calls the page's "KZJavascriptFunction" with `dictionary` as JSON text.
    void returnJS_DicAfterSendOC_Dic(const QVariantMap& dictionary, KZWebView* view);
    // A page finished loading: every listener is told.
    void webViewDidFinishLoad(KZWebView* view);

private:
    DistributeJSMsg();

    JS_Communicate_OC& _jsComOC;
    QList<JSMsgListener*> _delegateArray;
};
