// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QWebChannel>

#include <memory>

class DistributeJSMsg;
class KZWebView;

// What the page sees of the application (one per process): the script object "controller"
// with the one method TQClientFunction_ (a JSON text in, the reply text back through the
// call's callback, as WebChannel replies), given over a QWebChannel to the main frame of the
// web view it is attached to. Only pages of the allowed origins reach the dispatcher; others
// get {"status": "403"}. Messages over 1 MB are refused ({"status": "413"}).
class JS_Communicate_OC : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kLargestMessage = 1 << 20;

    static JS_Communicate_OC& sharedJS_Communicate_OC();
    ~JS_Communicate_OC() override;

    DistributeJSMsg* jsocDelegate() const { return _jsocDelegate; }
    void setJsocDelegate(DistributeJSMsg* delegate) { _jsocDelegate = delegate; }
    // The origins ("http://127.0.0.1:8080") and local folders (file URLs ending in "/")
    // whose pages may talk to the application.
    void setAllowedOrigins(const QStringList& origins) { _allowedOrigins = origins; }
    bool isAllowedPage(const QUrl& url) const;
    // `url` is a page of one of `origins` (origins compared whole, folders by their path).
    static bool isPageOf(const QUrl& url, const QStringList& origins);
    static QString originOf(const QUrl& url);

    // Gives `view`'s page a new channel and the script that makes "controller"; a view
    // attached before loses it. Done for every page the sheet loads: a channel kept over a visit
    // of the local error page stops reaching later pages.
    void attach(KZWebView* view);

    // The script-visible entry: the message text in, the reply text out.
    QString TQClientFunction_(const QString& text);
    // The text read as a JSON object (empty when it is not one), and back.
    static QVariantMap getTheDeserializerFromString(const QString& text);
    static QString getTheSerializerFromDictionary(const QVariantMap& dictionary);
    // Calls the page's "KZJavascriptFunction" with `dictionary`'s JSON text as a string
    // literal (never spliced into the code).
    void returnJS_DicAfterSendOC_Dic(const QVariantMap& dictionary, KZWebView* view);
    static QString pageCallScript(const QVariantMap& dictionary);
    // {"func": "writeLog", "paras": {"category": "Client Start", "action": "Mac", "label":
    // the Info.plist "FullVersion", "value": ""}}.
    static QVariantMap clientStartForGADate();

private:
    JS_Communicate_OC();
    static QString bootstrapScript();

    DistributeJSMsg* _jsocDelegate = nullptr;
    QStringList _allowedOrigins;
    QPointer<KZWebView> _view;
    std::unique_ptr<QWebChannel> _channel;
    // The object registered as "controller" (it only forwards to TQClientFunction_).
    std::unique_ptr<QObject> _endpoint;
};
