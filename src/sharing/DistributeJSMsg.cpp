// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/DistributeJSMsg.h"

#include "platform/Bundle.h"
#include "platform/DesktopServices.h"
#include "sharing/JS_Communicate_OC.h"
#include "sharing/KZWebView.h"

#include <QHash>
#include <QLoggingCategory>
#include <QWebEngineProfile>

namespace {

// Routes messages from web pages to registered listeners and sends calls back to the pages. A
// message's "func" is looked up in a table of listener methods, and the one found is called on
// each listener with "paras"; openBrowser is handled here instead and never reaches the listeners.
// The single dispatcher registers itself with the communication object, through which views are
// attached and pages are called. Listeners are held as plain pointers, so they must be removed
// before they are destroyed.
Q_LOGGING_CATEGORY(lcDispatch, "editor.sharing.bridge")

using ListenerCall = JSMsgListener::Reply (JSMsgListener::*)(const QVariant&);

// The page functions that listeners answer, by "func".
const QHash<QString, ListenerCall>& listenerCalls()
{
    static const QHash<QString, ListenerCall> calls{
        {QStringLiteral("getVersion"), &JSMsgListener::getVersion},
        {QStringLiteral("showStyle"), &JSMsgListener::showStyle},
        {QStringLiteral("authCallback"), &JSMsgListener::authCallback},
        {QStringLiteral("resizeWindow"), &JSMsgListener::resizeWindow},
        {QStringLiteral("authCancelCallback"), &JSMsgListener::authCancelCallback},
        {QStringLiteral("close"), &JSMsgListener::closeWebWindow},
    };
    return calls;
}

QVariantMap statusReply(const char* status)
{
    return {{QStringLiteral("status"), QLatin1String(status)}};
}

QVariantMap okReply()
{
    return statusReply("200");
}

}  // namespace

DistributeJSMsg& DistributeJSMsg::sharedDistributeJSMsg()
{
    static DistributeJSMsg dispatcher;
    return dispatcher;
}

DistributeJSMsg::DistributeJSMsg() : _jsComOC(JS_Communicate_OC::sharedJS_Communicate_OC())
{
    _jsComOC.setJsocDelegate(this);
}

void DistributeJSMsg::setDistributeDelegate(JSMsgListener* listener)
{
    if (listener && !_delegateArray.contains(listener))
        _delegateArray.append(listener);
}

void DistributeJSMsg::removeDistributeDelegate(JSMsgListener* listener)
{
    _delegateArray.removeAll(listener);
}

void DistributeJSMsg::loadWebView(KZWebView* view, const QString& url)
{
    _jsComOC.attach(view);
    view->setStrUrlRequest(url);
    const QString version =
        platform::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("CFBundleVersion")).toString();
    // The text is built from the default profile's agent, not from the view's current one, so
    // loading again in a view with its own profile does not append the suffix twice.
    view->page()->profile()->setHttpUserAgent(QWebEngineProfile::defaultProfile()->httpUserAgent()
                                              + QStringLiteral(" video editor mac ") + version);
    view->loadWithTimeout(QUrl(url));
}

QVariantMap DistributeJSMsg::returnOC_DicAfterGetJS_Dic(const QVariantMap& message, KZWebView* from)
{
    const QString func = message.value(QStringLiteral("func")).toString();
    const QVariant paras = message.value(QStringLiteral("paras"));
    if (func == QLatin1String("openBrowser"))
        return openBrowser(paras, from);
    QVariantMap reply = okReply();
    // An unknown "func" yields a null member pointer, and the page gets the plain "200" reply
    // without any listener being called.
    const ListenerCall call = listenerCalls().value(func);
    if (!call)
        return reply;
    // The loop runs over a copy, so a listener may register or remove listeners while it answers.
    // One removed during the loop is still called in this round and has to stay alive until then.
    for (JSMsgListener* listener : QList<JSMsgListener*>(_delegateArray)) {
        if (JSMsgListener::Reply answer = (listener->*call)(paras))
            reply = *answer;
    }
    return reply;
}

QVariantMap DistributeJSMsg::openBrowser(const QVariant& paras, KZWebView* from) const
{
    const QString link = paras.toMap().value(QStringLiteral("url")).toString();
    // The link is checked before the gesture, so an unusable address does not use up the user's
    // click.
    if (platform::DesktopServices::webLink(link).isEmpty())
        return statusReply("400");
    // The order matters: takeUserGesture comes last, and the gesture is taken only if there is a
    // listener and a view.
    if (_delegateArray.isEmpty() || !from || !from->takeUserGesture()) {
        qCInfo(lcDispatch) << "a page asked to open a link without a click or key press of the user: refused";
        return statusReply("403");
    }
    return platform::DesktopServices::current().openLink(link) ? okReply() : statusReply("500");
}

void DistributeJSMsg::returnJS_DicAfterSendOC_Dic(const QVariantMap& dictionary, KZWebView* view)
{
    _jsComOC.returnJS_DicAfterSendOC_Dic(dictionary, view);
}

void DistributeJSMsg::webViewDidFinishLoad(KZWebView* view)
{
    // This is a copy for the same reason as in the message dispatch: listeners may change the list
    // while being told.
    for (JSMsgListener* listener : QList<JSMsgListener*>(_delegateArray))
        listener->webViewDidFinishLoad(view);
}
