// The sign-in sheet with a real web view, on pages served from 127.0.0.1. WebEngine starts
// slowly: the few tests here share one sheet and each loads only what it needs.

#include "SharingFixture.h"
#include "sharing/DistributeJSMsg.h"
#include "sharing/FacebookViewController.h"
#include "sharing/KZWebView.h"
#include "sharing/ShareViewController.h"

#include <QPushButton>
#include <QTest>
#include <QWebEngineHistory>
#include <QWebEnginePage>

#include "dialogs/ProgressSpinner.h"

#include <cstdlib>
#include <memory>

using namespace sharingtest;
using testsupport::HttpRequest;
using testsupport::HttpResponse;

namespace {

// Chromium's sandbox cannot start for root or in a container, nor the GPU without a display.
const bool kWebEngineFlags = [] {
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu --single-process", 0);
    return true;
}();

constexpr int kLoadTimeoutMs = 30000;

HttpResponse page(const QByteArray& body)
{
    HttpResponse response;
    response.body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>loading</title></head><body>" + body
                    + "</body></html>";
    response.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")));
    return response;
}

// A page that sends `message` once the bridge is there and shows the reply as its title.
QByteArray sendingPage(const QByteArray& message)
{
    return "<script>"
           "function send() { controller.TQClientFunction_('" + message + "', function(reply) { document.title = reply; }); }"
           "if (window.controller) send(); else document.addEventListener('controllerready', send);"
           "setTimeout(function() { if (!window.controller) document.title = 'no bridge'; }, 5000);"
           "</script>";
}

class PageDelegate : public sharing::SignInSheetDelegate {
public:
    QStringList calls;
    void setPageEnable(bool enable) override { calls << QStringLiteral("enable %1").arg(enable); }
    void sheetDidEnd() override { calls << QStringLiteral("end"); }
};

class SignInSheetWebTest : public SharingFixture {
protected:
    void SetUp() override
    {
        SharingFixture::SetUp();
        _server.handle(QStringLiteral("/version"), [](const HttpRequest&) {
            return page(sendingPage(R"({\"func\":\"getVersion\",\"paras\":{}})"));
        });
        _server.handle(QStringLiteral("/close"), [](const HttpRequest&) {
            return page("<script>setTimeout(function() { window.close(); }, 100);</script>");
        });
        _server.handle(QStringLiteral("/called"), [](const HttpRequest&) {
            return page("<script>function KZJavascriptFunction(text) { document.title = 'got ' + text; }"
                        "document.title = 'ready';</script>");
        });
        _foreign.handle(QStringLiteral("/version"), [](const HttpRequest&) {
            return page(sendingPage(R"({\"func\":\"getVersion\",\"paras\":{}})"));
        });
    }
    void TearDown() override
    {
        _sheet.closeShareViewWindow();
        SharingFixture::TearDown();
    }
    void open(const QString& url)
    {
        _sheet.setAuthorDelegate(&_delegate);
        _sheet.loadWebViewInWindow(nullptr, QUrl(url));
    }

    ShareViewController& _sheet = ShareViewController::sharedShareViewController();
    KZWebView* _view = _sheet.authorWebView();
    PageDelegate _delegate;
    testsupport::LoopbackHttpServer _server;
    testsupport::LoopbackHttpServer _foreign;
};

TEST_F(SignInSheetWebTest, ThePageTalksToTheApplicationThroughTheBridge)
{
    open(_server.url(QStringLiteral("/version")));
    EXPECT_TRUE(_sheet.isVisible());
    EXPECT_EQ(_delegate.calls, QStringList{"enable 0"});
    QTRY_COMPARE_WITH_TIMEOUT(_view->title(),
                              QStringLiteral(R"({"msg":"OK","result":{"platform":"mac","version":"0.1.0"},"status":"200"})"),
                              kLoadTimeoutMs);
    EXPECT_TRUE(_server.requests.at(0).header("User-Agent").endsWith(" video editor mac 0.1.0"));
    EXPECT_EQ(_view->history()->count(), 1);

    // The application calls the page with a JSON text.
    _view->load(QUrl(_server.url(QStringLiteral("/called"))));
    QTRY_COMPARE_WITH_TIMEOUT(_view->title(), QStringLiteral("ready"), kLoadTimeoutMs);
    DistributeJSMsg::sharedDistributeJSMsg().returnJS_DicAfterSendOC_Dic({{"func", "writeLog"}, {"paras", "a'b\"c"}}, _view);
    QTRY_COMPARE_WITH_TIMEOUT(_view->title(), QStringLiteral(R"(got {"func":"writeLog","paras":"a'b\"c"})"), kLoadTimeoutMs);

    // A page of another origin gets no answer from the application.
    _view->load(QUrl(_foreign.url(QStringLiteral("/version"))));
    QTRY_COMPARE_WITH_TIMEOUT(_view->title(), QStringLiteral(R"({"status":"403"})"), kLoadTimeoutMs);

    _sheet.quitButton()->click();
    EXPECT_FALSE(_sheet.isVisible());
    EXPECT_EQ(_delegate.calls, QStringList({"enable 0", "enable 1", "end"}));
    EXPECT_TRUE(_sheet.authorDelegates().isEmpty());
}

TEST_F(SignInSheetWebTest, AFailedLoadShowsTheLocalErrorPage)
{
    const QString gone = _server.url(QStringLiteral("/version"));
    _server.close();
    open(gone);
    QTRY_VERIFY_WITH_TIMEOUT(_view->isErrorHtml() && _view->url().toLocalFile() == _view->errorPagePath(), kLoadTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(_view->title(), QStringLiteral("Page not available"), kLoadTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!_view->spinner()->isVisible(), kLoadTimeoutMs);
}

TEST_F(SignInSheetWebTest, ThePagesWindowCloseEndsTheSheet)
{
    open(_server.url(QStringLiteral("/close")));
    QTRY_VERIFY_WITH_TIMEOUT(!_sheet.isVisible(), kLoadTimeoutMs);
    EXPECT_EQ(_delegate.calls, QStringList({"enable 0", "enable 1", "end"}));
}

TEST_F(SignInSheetWebTest, TheFacebookSignInPageIsScrolledAThirdToTheRight)
{
    _server.handle(QStringLiteral("/wide"), [](const HttpRequest&) {
        return page("<div style=\"width:3000px;height:20px;background:#ccc\"></div>");
    });
    FacebookViewController facebook(FakeOAuthProvider().endpoints());
    _sheet.setAuthorDelegate(&facebook.authorization());
    open(_server.url(QStringLiteral("/wide")));
    // [scrolled, page width, view width]; answers may come after the test.
    auto place = std::make_shared<QVariantList>();
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            _view->page()->runJavaScript(
                QStringLiteral("[window.scrollX, document.documentElement.scrollWidth, window.innerWidth]"),
                [place](const QVariant& result) { *place = result.toList(); });
            return place->value(0).toDouble() > 0;
        }(),
        kLoadTimeoutMs);
    EXPECT_NEAR(place->at(0).toDouble(), (place->at(1).toDouble() - place->at(2).toDouble()) / 3, 1.0);
    _sheet.removeAuthorDelegate(&facebook.authorization());
}

}  // namespace
