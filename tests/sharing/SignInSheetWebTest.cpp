// SPDX-License-Identifier: GPL-3.0-or-later
// The sign-in sheet with a real web view, on pages served from 127.0.0.1. WebEngine starts
// slowly: the few tests here share one sheet and each loads only what it needs.

#include "SharingFixture.h"
#include "sharing/DistributeJSMsg.h"
#include "sharing/FacebookViewController.h"
#include "sharing/KZWebView.h"
#include "sharing/ShareViewController.h"
#include "support/ChildProcess.h"
#include "support/TestEnvironment.h"

#include <QPushButton>
#include <QTcpServer>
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
// Where the tests click, on a block of this colour.
const QPoint kClickAt(200, 100);
const QColor kPressHere(0x12, 0x56, 0x9a);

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
           "function send() { controller.TQClientFunction_('"
           + message
           + "', function(reply) { document.title = reply; }); }"
             "if (window.controller) send(); else document.addEventListener('controllerready', send);"
             "setTimeout(function() { if (!window.controller) document.title = 'no bridge'; }, 5000);"
             "</script>";
}

// A page whose script asks the application 20 times to open a link (`when`: "load" at once,
// "click" on a click anywhere) and shows the replies, joined, as its title. Only the page to
// click shows the block to click on: the picture of the page before stays on the screen a
// while after the next one has set its title, and a click then is lost.
QByteArray openingPage(const QByteArray& when)
{
    const QByteArray block =
        when == "click" ? "<div style=\"width:100%;height:500px;background:#12569a\">press</div>" : "";
    return block
           + "<script>"
             "function openLinks() { var replies = [];"
             "  for (var i = 0; i < 20; ++i)"
             "    controller.TQClientFunction_('{\"func\":\"openBrowser\",\"paras\":{\"url\":\"https://example.org/' + "
             "i "
             "+ '\"}}',"
             "      function(reply) { replies.push(JSON.parse(reply).status);"
             "        if (replies.length == 20) document.title = replies.sort().join(','); }); }"
             "function ready() { document.title = 'ready'; "
           + (when == "load" ? QByteArray("openLinks(); }")
                             : QByteArray("document.addEventListener('mousedown', openLinks); }"))
           + "if (window.controller) ready(); else document.addEventListener('controllerready', ready);"
             "</script>";
}

// The replies of `opened` links of 20 asked for: "200" for those, "403" for the rest, sorted.
QString replies(int opened)
{
    QStringList statuses;
    for (int i = 0; i < 20; ++i)
        statuses << QLatin1String(i < opened ? "200" : "403");
    return statuses.join(u',');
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
        _view->setLoadTimeoutMs(KZWebView::kDefaultLoadTimeoutMs);
        SharingFixture::TearDown();
    }
    void open(const QString& url)
    {
        _sheet.setAuthorDelegate(&_delegate);
        _sheet.loadWebViewInWindow(nullptr, QUrl(url));
    }
    static bool waitFor(const std::function<bool()>& done) { return testsupport::waitUntil(done, kLoadTimeoutMs); }
    bool waitForTitle(const QString& title)
    {
        return waitFor([&] { return _view->title() == title; });
    }
    // A click of the user in the page's upper part, drawn in kPressHere.
    void clickThePage()
    {
        ASSERT_TRUE(_view->focusProxy());
        // Chromium takes input once the page's own picture is on the screen (the pages before it
        // never show kPressHere).
        ASSERT_TRUE(waitFor([this] { return QColor(_view->grab().toImage().pixel(kClickAt)) == kPressHere; }));
        QTest::mouseClick(_view->focusProxy(), Qt::LeftButton, Qt::NoModifier, kClickAt);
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
    QTRY_COMPARE_WITH_TIMEOUT(
        _view->title(), QStringLiteral(R"({"msg":"OK","result":{"platform":"mac","version":"0.1.0"},"status":"200"})"),
        kLoadTimeoutMs);
    EXPECT_TRUE(_server.requests.at(0).header("User-Agent").endsWith(" video editor mac 0.1.0"));
    EXPECT_EQ(_view->history()->count(), 1);

    // The application calls the page with a JSON text.
    _view->load(QUrl(_server.url(QStringLiteral("/called"))));
    QTRY_COMPARE_WITH_TIMEOUT(_view->title(), QStringLiteral("ready"), kLoadTimeoutMs);
    DistributeJSMsg::sharedDistributeJSMsg().returnJS_DicAfterSendOC_Dic({{"func", "writeLog"}, {"paras", "a'b\"c"}},
                                                                         _view);
    QTRY_COMPARE_WITH_TIMEOUT(_view->title(), QStringLiteral(R"(got {"func":"writeLog","paras":"a'b\"c"})"),
                              kLoadTimeoutMs);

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
    QTRY_VERIFY_WITH_TIMEOUT(_view->isErrorHtml() && _view->url().toLocalFile() == _view->errorPagePath(),
                             kLoadTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(_view->title(), QStringLiteral("Page not available"), kLoadTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!_view->spinner()->isVisible(), kLoadTimeoutMs);
}

TEST_F(SignInSheetWebTest, APageThatNeverAnswersEndsOnTheErrorPage)
{
    // A server that takes the connection and never answers.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    _view->setLoadTimeoutMs(1500);
    open(QStringLiteral("http://127.0.0.1:%1/signin").arg(silent.serverPort()));
    ASSERT_TRUE(
        waitFor([this] { return _view->isErrorHtml() && _view->url().toLocalFile() == _view->errorPagePath(); }));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Page not available")));
    EXPECT_TRUE(waitFor([this] { return !_view->spinner()->isVisible(); }));
}

TEST_F(SignInSheetWebTest, EverySheetOpenedLoadsItsPage)
{
    // The page shows its own address's query once the bridge has answered it.
    _server.handle(QStringLiteral("/round"), [](const HttpRequest&) {
        return page("<script>function send() { controller.TQClientFunction_('{\"func\":\"getVersion\"}',"
                    " function(reply) { document.title = JSON.parse(reply).status + location.search; }); }"
                    "if (window.controller) send(); else document.addEventListener('controllerready', send);</script>");
    });
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const QString query = QStringLiteral("?round=%1").arg(round);
        open(_server.url(QStringLiteral("/round") + query));
        EXPECT_TRUE(waitForTitle(QStringLiteral("200") + query)) << _view->title().toStdString();
        _sheet.quitButton()->click();
        EXPECT_FALSE(_sheet.isVisible());
    }
}

TEST_F(SignInSheetWebTest, AfterASheetThatEndedOnTheErrorPageEveryPageOfTheNextOneTalksToTheApplication)
{
    // The page shows the bridge's answer and its own address's query.
    _server.handle(QStringLiteral("/answer"), [](const HttpRequest&) {
        return page("<script>function send() { controller.TQClientFunction_('{\"func\":\"getVersion\"}',"
                    " function(reply) { document.title = JSON.parse(reply).status + location.search; }); }"
                    "if (window.controller) send(); else document.addEventListener('controllerready', send);</script>");
    });
    testsupport::LoopbackHttpServer closed;
    const QString gone = closed.url(QStringLiteral("/signin"));
    closed.close();
    open(gone);
    ASSERT_TRUE(
        waitFor([this] { return _view->isErrorHtml() && _view->url().toLocalFile() == _view->errorPagePath(); }));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Page not available")));
    _sheet.quitButton()->click();

    open(_server.url(QStringLiteral("/answer?first")));
    ASSERT_TRUE(waitForTitle(QStringLiteral("200?first"))) << _view->title().toStdString();
    _view->load(QUrl(_server.url(QStringLiteral("/answer?second"))));
    EXPECT_TRUE(waitForTitle(QStringLiteral("200?second"))) << _view->title().toStdString();
}

TEST_F(SignInSheetWebTest, APageOpensOneLinkForEachClickOfTheUserAndIsToldTheTruth)
{
    _server.handle(QStringLiteral("/unasked"), [](const HttpRequest&) { return page(openingPage("load")); });
    _server.handle(QStringLiteral("/clicked"), [](const HttpRequest&) { return page(openingPage("click")); });
    open(_server.url(QStringLiteral("/unasked")));
    ASSERT_TRUE(waitForTitle(replies(0))) << _view->title().toStdString();
    EXPECT_TRUE(_desktop.opened.isEmpty());

    _view->load(QUrl(_server.url(QStringLiteral("/clicked"))));
    ASSERT_TRUE(waitForTitle(QStringLiteral("ready")))
        << _view->title().toStdString() << " at " << _view->url().toString().toStdString();
    ASSERT_NO_FATAL_FAILURE(clickThePage());
    ASSERT_TRUE(waitForTitle(replies(1))) << _view->title().toStdString();
    EXPECT_EQ(_desktop.opened.size(), 1);
}

TEST_F(SignInSheetWebTest, ThePageStaysWithTheSignInAndOnlyTheUsersClickOpensAnotherSite)
{
    const QString away = _foreign.url(QStringLiteral("/away"));
    _foreign.handle(QStringLiteral("/away"), [](const HttpRequest&) { return page("elsewhere"); });
    _server.handle(QStringLiteral("/moves"), [away](const HttpRequest&) {
        return page("<script>document.title = 'moving'; setTimeout(function() { location.href = '" + away.toUtf8()
                    + "'; document.title = 'moved'; }, 50);</script>");
    });
    _server.handle(QStringLiteral("/link"), [away](const HttpRequest&) {
        return page("<a href=\"" + away.toUtf8()
                    + "\" style=\"display:block;width:100%;height:500px;background:#12569a\">away</a>"
                      "<script>document.title = 'link';</script>");
    });
    _server.handle(QStringLiteral("/hop"), [away](const HttpRequest&) { return HttpResponse::redirect(away, 302); });

    // The page's own move is refused.
    open(_server.url(QStringLiteral("/moves")));
    ASSERT_TRUE(waitForTitle(QStringLiteral("moved")));
    QTest::qWait(300);
    EXPECT_EQ(_view->url(), QUrl(_server.url(QStringLiteral("/moves")))) << _view->url().toString().toStdString();

    // A link the user clicks opens in the browser; the sheet stays.
    _view->load(QUrl(_server.url(QStringLiteral("/link"))));
    ASSERT_TRUE(waitForTitle(QStringLiteral("link")));
    ASSERT_NO_FATAL_FAILURE(clickThePage());
    ASSERT_TRUE(waitFor([this] { return !_desktop.opened.isEmpty(); }));
    QTest::qWait(300);
    EXPECT_EQ(_desktop.opened, QStringList{away});
    EXPECT_EQ(_view->url(), QUrl(_server.url(QStringLiteral("/link")))) << _view->url().toString().toStdString();

    // A server's redirect elsewhere is not followed.
    _view->load(QUrl(_server.url(QStringLiteral("/hop"))));
    ASSERT_TRUE(waitFor([this] { return _view->isErrorHtml(); }));
    EXPECT_TRUE(_foreign.requests.isEmpty());
    EXPECT_EQ(_desktop.opened, QStringList{away});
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

// The program quits with the sheet open: its pages go before their profile, which the web
// engine would otherwise release with them still there ("Expect troubles").
TEST(SignInSheetQuitTest, QuittingWithTheSheetOpenEndsTheWebEngineCleanly)
{
    const testsupport::ProcessResult run = testsupport::runProcess(QStringLiteral(SIGN_IN_SHEET_QUIT), {});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output, QStringLiteral("loaded\n"));
    EXPECT_FALSE(run.errors.contains(QStringLiteral("Release of profile requested"))) << run.errors.toStdString();
}

}  // namespace
