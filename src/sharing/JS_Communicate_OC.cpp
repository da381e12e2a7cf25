// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/JS_Communicate_OC.h"

#include "platform/Bundle.h"
#include "sharing/BridgeEndpoint.h"
#include "sharing/DistributeJSMsg.h"
#include "sharing/KZWebView.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

// Carries JSON text between a web page and a native delegate. attach() publishes the endpoint to
// the page as `controller`; text arriving there goes to TQClientFunction_(), which checks the
// page's origin and the message size, parses the text, asks the delegate and returns its reply as
// JSON. In the other direction, returnJS_DicAfterSendOC_Dic() runs a script that calls a function
// of the page. One shared object serves the view attached last.
Q_LOGGING_CATEGORY(lcBridge, "editor.sharing.bridge")

const QString kScriptName = QStringLiteral("editor-bridge");

QString statusReply(const char* status)
{
    return JS_Communicate_OC::getTheSerializerFromDictionary({{QStringLiteral("status"), QLatin1String(status)}});
}

}  // namespace

JS_Communicate_OC& JS_Communicate_OC::sharedJS_Communicate_OC()
{
    static JS_Communicate_OC* shared = new JS_Communicate_OC;  // lives to the end of the process
    return *shared;
}

JS_Communicate_OC::JS_Communicate_OC()
    : _endpoint(std::make_unique<BridgeEndpoint>([this](const QString& text) { return TQClientFunction_(text); }))
{
}

JS_Communicate_OC::~JS_Communicate_OC() = default;

QString JS_Communicate_OC::originOf(const QUrl& url)
{
    // A local page is identified by its folder: /app/pages/a.html?x=1 gives /app/pages/ with the
    // slash kept.
    if (url.scheme() == QLatin1String("file"))
        return url.adjusted(QUrl::RemoveFilename | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
    QUrl origin;
    origin.setScheme(url.scheme());
    origin.setHost(url.host());
    // A missing port becomes 443 for https and 80 otherwise, so an address that spells out the
    // default port equals one that omits it.
    origin.setPort(url.port(url.scheme() == QLatin1String("https") ? 443 : 80));
    return origin.toString();
}

bool JS_Communicate_OC::isAllowedPage(const QUrl& url) const
{
    return isPageOf(url, _allowedOrigins);
}

bool JS_Communicate_OC::isPageOf(const QUrl& url, const QStringList& origins)
{
    if (!url.isValid())
        return false;
    const QString origin = originOf(url);
    for (const QString& allowed : origins) {
        const QUrl allowedUrl(allowed);
        // A file entry is compared as a text prefix, so pages in its subfolders match as well. A
        // web entry must agree in scheme, host and port; its path is ignored.
        if (allowedUrl.scheme() == QLatin1String("file") ? origin.startsWith(allowed) : originOf(allowedUrl) == origin)
            return true;
    }
    return false;
}

void JS_Communicate_OC::attach(KZWebView* view)
{
    // The old page must let go of the channel before the assignment to _channel below destroys it.
    if (_view && _view->page())
        _view->page()->setWebChannel(nullptr);
    _view = view;
    _channel = std::make_unique<QWebChannel>();
    _channel->registerObject(QStringLiteral("controller"), _endpoint.get());
    QWebEnginePage* page = view->page();
    page->setWebChannel(_channel.get(), QWebEngineScript::MainWorld);
    QWebEngineScript script;
    script.setName(kScriptName);
    script.setSourceCode(bootstrapScript());
    // The script runs at the start of each document, before the page's own scripts; a document
    // already loaded gets it only on its next load.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    // Attaching to the same page twice would otherwise leave two copies of the script, each
    // opening a channel.
    for (const QWebEngineScript& old : page->scripts().find(kScriptName))
        page->scripts().remove(old);
    page->scripts().insert(script);
}

QString JS_Communicate_OC::bootstrapScript()
{
    QFile channelScript(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    channelScript.open(QIODevice::ReadOnly);
    // The library text comes first because it defines QWebChannel. The connection completes
    // asynchronously, so a page should wait for `controllerready` before it uses `controller`.
    return QString::fromUtf8(channelScript.readAll())
           + QStringLiteral("\n(function() {"
                            "  if (!window.qt || !qt.webChannelTransport) return;"
                            "  new QWebChannel(qt.webChannelTransport, function(channel) {"
                            "    window.controller = channel.objects.controller;"
                            "    document.dispatchEvent(new Event('controllerready'));"
                            "  });"
                            "})();\n");
}

QString JS_Communicate_OC::TQClientFunction_(const QString& text)
{
    // The address is checked for each message, not once in attach(), because the view can move to
    // another page in between.
    if (!_view || !isAllowedPage(_view->url())) {
        qCInfo(lcBridge) << "a page message from" << (_view ? originOf(_view->url()) : QString()) << "refused";
        return statusReply("403");
    }
    // size() counts UTF-16 units, not bytes.
    if (text.size() > kLargestMessage)
        return statusReply("413");
    const QVariantMap message = getTheDeserializerFromString(text);
    if (!_jsocDelegate)
        return getTheSerializerFromDictionary({});
    return getTheSerializerFromDictionary(_jsocDelegate->returnOC_DicAfterGetJS_Dic(message, _view));
}

QVariantMap JS_Communicate_OC::getTheDeserializerFromString(const QString& text)
{
    // Text that is not JSON, or whose top level is not an object, gives an empty map, and the
    // delegate is still asked.
    return QJsonDocument::fromJson(text.toUtf8()).object().toVariantMap();
}

QString JS_Communicate_OC::getTheSerializerFromDictionary(const QVariantMap& dictionary)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(dictionary)).toJson(QJsonDocument::Compact));
}

QString JS_Communicate_OC::pageCallScript(const QVariantMap& dictionary)
{
    // The JSON text as one JSON string: a valid script string literal once the two line
    // separators JSON leaves alone are escaped too.
    QString literal = QString::fromUtf8(
        QJsonDocument(QJsonArray{getTheSerializerFromDictionary(dictionary)}).toJson(QJsonDocument::Compact));
    // The string was wrapped in a one-element array to be written as a document; cutting the first
    // and last character removes the brackets, so ["{}"] becomes "{}".
    literal = literal.mid(1, literal.size() - 2);
    literal.replace(QChar(0x2028), QStringLiteral("\\u2028")).replace(QChar(0x2029), QStringLiteral("\\u2029"));
    // The typeof test makes the call do nothing on a page without that function. A %1 inside the
    // literal stays as it is, since arg() does not rescan what it inserts.
    return QStringLiteral("if (typeof KZJavascriptFunction === 'function') KZJavascriptFunction(%1);").arg(literal);
}

void JS_Communicate_OC::returnJS_DicAfterSendOC_Dic(const QVariantMap& dictionary, KZWebView* view)
{
    if (view)
        view->page()->runJavaScript(pageCallScript(dictionary), QWebEngineScript::MainWorld);
}

QVariantMap JS_Communicate_OC::clientStartForGADate()
{
    const QString version =
        platform::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("FullVersion")).toString();
    // This only builds the message; nothing is sent here. The function's name goes under `func`
    // and its arguments are nested under `paras`.
    return {{QStringLiteral("func"), QStringLiteral("writeLog")},
            {QStringLiteral("paras"), QVariantMap{{QStringLiteral("category"), QStringLiteral("Client Start")},
                                                  {QStringLiteral("action"), QStringLiteral("Mac")},
                                                  {QStringLiteral("label"), version},
                                                  {QStringLiteral("value"), QString()}}}};
}
