// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/HttpAccess.h"
#include "support/ChildProcess.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QNetworkReply>
#include <QSslKey>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using testsupport::HttpRequest;
using testsupport::HttpResponse;
using testsupport::LoopbackHttpServer;

namespace {

// The reply to `request`, sending `body` when not empty, once it has finished.
std::unique_ptr<QNetworkReply> finishedReply(network::HttpAccess& access, const QNetworkRequest& request,
                                             const QByteArray& body = {})
{
    // An empty body means GET, so a POST without a body cannot be made through this helper.
    std::unique_ptr<QNetworkReply> reply(body.isEmpty() ? access.get(request) : access.post(request, body));
    // EXPECT does not stop the test: when the wait runs out, the reply is still returned,
    // unfinished, and the caller's own checks run on it.
    EXPECT_TRUE(testsupport::waitUntil([&reply] { return reply->isFinished(); }, 10000));
    return reply;
}

// The method and body of a request, as its answer.
HttpResponse echo(const HttpRequest& request)
{
    // The answer shows what reached the server: a POST of "sent" comes back as "POST sent", while
    // a GET comes back as "GET " with the space and nothing after it. The redirect tests tell from
    // this whether method and body were kept.
    return HttpResponse::json(request.method + ' ' + request.body);
}

// A certificate for 127.0.0.1 made for the test, with its key, as a server's TLS configuration.
QSslConfiguration loopbackCertificate(const QTemporaryDir& dir)
{
    // The certificate is self-signed, so a client that adds it to its CA certificates trusts the
    // server. The address stands in subjectAltName because the tests connect to an IP address,
    // which is matched against that entry. With -nodes the key is written without a passphrase, so
    // it can be loaded below without one.
    testsupport::runOrFail(QStringLiteral("openssl"),
                           {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                            "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                            dir.filePath("key.pem"), "-out", dir.filePath("certificate.pem")});
    QFile key(dir.filePath(QStringLiteral("key.pem")));
    key.open(QIODevice::ReadOnly);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // fromPath gives an empty list when the file is missing or holds no certificate.
    // localCertificate() is then null, which the TLS test asserts against before it starts its
    // server.
    tls.setLocalCertificateChain(QSslCertificate::fromPath(dir.filePath(QStringLiteral("certificate.pem"))));
    // QSslKey does not work out the algorithm from the file: Ec has to agree with the "-newkey ec"
    // given above, or the key comes out null.
    tls.setPrivateKey(QSslKey(&key, QSsl::Ec));
    return tls;
}

}  // namespace

TEST(HttpExchange, AChunkedAnswerArrivesWholeWithItsHead)
{
    LoopbackHttpServer server;
    server.handle(QStringLiteral("/list"), [](const HttpRequest&) {
        // With 201 the status check below cannot be met by a reply that merely assumes 200.
        HttpResponse response = HttpResponse::json("{\"items\":[]}", 201);
        response.chunked = true;
        response.headers.append(qMakePair(QByteArray("Range"), QByteArray("bytes=0-9")));
        return response;
    });
    network::HttpAccess access;
    const auto reply = finishedReply(access, QNetworkRequest(QUrl(server.url(QStringLiteral("/list")))));
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
    // The field is sent as "Range" and asked for as "range": the lookup must not depend on case.
    EXPECT_EQ(reply->rawHeader("range"), QByteArray("bytes=0-9"));
    EXPECT_EQ(reply->header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("application/json"));
    EXPECT_EQ(reply->readAll(), QByteArray("{\"items\":[]}"));
    // ASSERT stops the test here, since requests[0] on an empty list would be out of range.
    ASSERT_EQ(server.requests.size(), 1);
    // The Host field has to carry the port, as the server does not listen on the default port of
    // http.
    EXPECT_EQ(server.requests[0].header("Host"), QStringLiteral("127.0.0.1:%1").arg(server.port()).toLatin1());
}

// A refused request ends with its status, Qt's error for it and its whole page, as Qt's own HTTP
// ends it when the page is short: the clients show the same for it.
TEST(HttpExchange, ARefusalEndsWithItsStatusErrorAndPage)
{
    LoopbackHttpServer server;
    // 401, 407 and 403 each have an error of their own in Qt, and so has 503. The 407 is expected
    // to give the proxy error although it comes from the server itself.
    const struct {
        int status;
        QNetworkReply::NetworkError error;
    } cases[] = {{401, QNetworkReply::AuthenticationRequiredError},
                 {407, QNetworkReply::ProxyAuthenticationRequiredError},
                 {403, QNetworkReply::ContentAccessDenied},
                 {503, QNetworkReply::ServiceUnavailableError}};
    network::HttpAccess access;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // The same path is registered again in each round, and the checks hold only if the new
        // handler takes the place of the last. Capturing c by reference is enough because the
        // array outlives the loop.
        server.handle(QStringLiteral("/refused"), [&c](const HttpRequest&) {
            HttpResponse response = HttpResponse::json("{\"error\":\"invalid_client\"}", c.status);
            // The challenge goes out with each of the statuses, and no credentials are supplied:
            // the reply has to finish with the error and still hand out the page.
            response.headers.append(qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Bearer realm=\"upload\"")));
            return response;
        });
        const auto reply = finishedReply(access, QNetworkRequest(QUrl(server.url(QStringLiteral("/refused")))));
        EXPECT_EQ(reply->error(), c.error);
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), c.status);
        EXPECT_EQ(reply->readAll(), QByteArray("{\"error\":\"invalid_client\"}"));
    }
}

// A header value from elsewhere (a token, say) cannot add fields of its own: such a request is
// not sent.
TEST(HttpExchange, AHeaderValueWithALineBreakIsNotSent)
{
    LoopbackHttpServer server;
    server.handle(QStringLiteral("/echo"), echo);
    network::HttpAccess access;
    QNetworkRequest request(QUrl(server.url(QStringLiteral("/echo"))));
    // Written out as it stands, this value would end the Authorization line after "Bearer t" and
    // put "X-Injected: 1" into the head as a second field.
    request.setRawHeader("Authorization", "Bearer t\r\nX-Injected: 1");
    const auto reply = finishedReply(access, request);
    EXPECT_EQ(reply->error(), QNetworkReply::ProtocolInvalidOperationError);
    // A request sent in spite of the error would need a moment to reach the server. Without this
    // wait the empty list would prove little.
    QTest::qWait(50);
    EXPECT_TRUE(server.requests.isEmpty());
}

// Each case posts "sent" to a path that redirects, then compares the error and the echoed method
// and body with what the policy and the redirect's status call for.
TEST(HttpExchange, RedirectsFollowTheRequestsPolicyAsQtsDo)
{
    // Both servers are on the loopback address and differ in their port, which is enough to make
    // them two origins.
    LoopbackHttpServer server;
    LoopbackHttpServer elsewhere;
    server.handle(QStringLiteral("/echo"), echo);
    elsewhere.handle(QStringLiteral("/echo"), echo);
    for (const int status : {302, 303, 307}) {
        // The status is captured by value, as the loop variable is gone by the time a request
        // comes. The target "/echo" is relative, so it has to be resolved against the address of
        // the request.
        server.handle(QStringLiteral("/%1").arg(status),
                      [status](const HttpRequest&) { return HttpResponse::redirect(QStringLiteral("/echo"), status); });
    }
    // No status is given here. The "POST sent" expected under lessSafe needs the default to be one
    // that keeps method and body, as 307 does.
    server.handle(QStringLiteral("/away"),
                  [&](const HttpRequest&) { return HttpResponse::redirect(elsewhere.url(QStringLiteral("/echo"))); });
    // This path leads back to itself, so what ends the chain is the limit on redirects set for
    // each request below.
    server.handle(QStringLiteral("/loop"),
                  [](const HttpRequest&) { return HttpResponse::redirect(QStringLiteral("/loop"), 302); });
    // An address whose port is out of range: followed, it would lead to port 80.
    server.handle(QStringLiteral("/invalid"), [](const HttpRequest&) {
        return HttpResponse::redirect(QStringLiteral("http://127.0.0.1:99999/echo"), 302);
    });
    const auto same = QNetworkRequest::SameOriginRedirectPolicy;
    const auto lessSafe = QNetworkRequest::NoLessSafeRedirectPolicy;
    // A 307 repeats the POST with its body, giving "POST sent"; 302 and 303 turn it into a GET
    // without one, giving "GET ". "/away" stands twice, since the policy alone decides there
    // whether the other origin is reached. Where the redirect is refused or not followed, the body
    // is expected to be empty.
    const struct {
        const char* path;
        QNetworkRequest::RedirectPolicy policy;
        QNetworkReply::NetworkError error;
        QByteArray answer;
    } cases[] = {
        {"/307", same, QNetworkReply::NoError, "POST sent"},
        {"/303", same, QNetworkReply::NoError, "GET "},
        {"/302", same, QNetworkReply::NoError, "GET "},
        {"/away", same, QNetworkReply::InsecureRedirectError, ""},
        {"/away", lessSafe, QNetworkReply::NoError, "POST sent"},
        {"/302", QNetworkRequest::ManualRedirectPolicy, QNetworkReply::NoError, ""},
        {"/loop", lessSafe, QNetworkReply::TooManyRedirectsError, ""},
        {"/invalid", lessSafe, QNetworkReply::ProtocolUnknownError, ""},
    };
    network::HttpAccess access;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.policy));
        // The list of requests grows over all the cases, so the check below compares with the
        // count before this one instead of with zero.
        const qsizetype elsewhereBefore = elsewhere.requests.size();
        QNetworkRequest request(QUrl(server.url(QLatin1String(c.path))));
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, c.policy);
        // Three is ample for the paths that redirect once, and makes "/loop" end with
        // TooManyRedirectsError after a few rounds.
        request.setMaximumRedirectsAllowed(3);
        const auto reply = finishedReply(access, request, "sent");
        EXPECT_EQ(reply->error(), c.error);
        EXPECT_EQ(reply->readAll(), c.answer);
        // Under the manual policy the redirect itself is the result: no error, and the target as
        // the server wrote it, still relative.
        if (c.policy == QNetworkRequest::ManualRedirectPolicy) {
            EXPECT_EQ(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl(), QUrl("/echo"));
        }
        // The error alone would not show that the other server was left alone, so its count of
        // requests must not have moved.
        if (c.error == QNetworkReply::InsecureRedirectError) {
            EXPECT_EQ(elsewhere.requests.size(), elsewhereBefore);
        }
    }
}

// A request that carries a token follows no redirect to another origin, whatever its policy:
// the token would go there too. Within its own origin it follows as the policy says.
TEST(HttpExchange, ATokenFollowsNoRedirectToAnotherOrigin)
{
    LoopbackHttpServer server;
    LoopbackHttpServer elsewhere;
    server.handle(QStringLiteral("/echo"), echo);
    elsewhere.handle(QStringLiteral("/echo"), echo);
    server.handle(QStringLiteral("/here"), [](const HttpRequest&) { return HttpResponse::redirect("/echo"); });
    server.handle(QStringLiteral("/away"),
                  [&](const HttpRequest&) { return HttpResponse::redirect(elsewhere.url(QStringLiteral("/echo"))); });
    network::HttpAccess access;
    for (const char* path : {"/here", "/away"}) {
        SCOPED_TRACE(path);
        QNetworkRequest request(QUrl(server.url(QLatin1String(path))));
        // Without a token this policy does follow "/away" to the other origin, as the redirect
        // test above shows. A refusal here therefore comes from the Authorization field and not
        // from the policy.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setRawHeader("Authorization", "Bearer secret");
        const auto reply = finishedReply(access, request, "sent");
        // path is a plain char pointer, so comparing it directly would compare addresses; the
        // QByteArray makes it a comparison of text.
        const bool away = QByteArray(path) == "/away";
        EXPECT_EQ(reply->error(), away ? QNetworkReply::InsecureRedirectError : QNetworkReply::NoError);
        EXPECT_EQ(reply->readAll(), away ? QByteArray() : QByteArray("POST sent"));
    }
    EXPECT_TRUE(elsewhere.requests.isEmpty());
}

// What the reply's signals reach may abort it, as a client's cap does when the last bytes come,
// or abort it again in errorOccurred: it finishes once, with the first error.
TEST(HttpExchange, AReplyAbortedFromItsOwnSignalsFinishesOnce)
{
    LoopbackHttpServer server;
    server.handle(QStringLiteral("/refused"),
                  [](const HttpRequest&) { return HttpResponse::json("{\"error\":\"invalid_token\"}", 401); });
    // An abort from readyRead or downloadProgress comes before the reply has ended, so the
    // cancellation is its first error. In errorOccurred the 401 is already set and has to stay,
    // although abort() is called after it.
    const struct {
        const char* signal;
        std::function<void(QNetworkReply*)> abortOn;
        QNetworkReply::NetworkError error;
    } cases[] = {
        {"readyRead",
         [](QNetworkReply* reply) { QObject::connect(reply, &QNetworkReply::readyRead, reply, &QNetworkReply::abort); },
         QNetworkReply::OperationCanceledError},
        {"downloadProgress",
         [](QNetworkReply* reply) {
             // abort() takes no arguments; Qt drops the two that the signal carries.
             QObject::connect(reply, &QNetworkReply::downloadProgress, reply, &QNetworkReply::abort);
         },
         QNetworkReply::OperationCanceledError},
        {"errorOccurred",
         [](QNetworkReply* reply) {
             QObject::connect(reply, &QNetworkReply::errorOccurred, reply, &QNetworkReply::abort);
         },
         QNetworkReply::AuthenticationRequiredError},
    };
    network::HttpAccess access;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        // The request is made here and not through finishedReply, which would wait for the end
        // before any signal could be connected.
        std::unique_ptr<QNetworkReply> reply(access.get(QNetworkRequest(QUrl(server.url(QStringLiteral("/refused"))))));
        int finished = 0;
        // abort() emits finished as well, so an abort in the middle of the normal end could
        // announce it twice; the counter would then show 2.
        QObject::connect(reply.get(), &QNetworkReply::finished, reply.get(), [&finished] { ++finished; });
        c.abortOn(reply.get());
        ASSERT_TRUE(testsupport::waitUntil([&reply] { return reply->isFinished(); }, 10000));
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(reply->error(), c.error);
    }
}

// Over TLS the bytes of a refusal's page come out as they are decrypted, so that a page without
// end is cut off; a server whose certificate is not trusted is refused before anything is sent.
TEST(HttpExchange, HttpsPagesComeOutAsTheyAreReadAndAnUntrustedServerIsRefused)
{
    constexpr qint64 kLargest = 1 << 20;
    QTemporaryDir dir;
    const QSslConfiguration tls = loopbackCertificate(dir);
    ASSERT_FALSE(tls.localCertificate().isNull());
    LoopbackHttpServer server(tls);
    server.handle(QStringLiteral("/ok"), [](const HttpRequest&) { return HttpResponse::json("{}"); });
    server.handle(QStringLiteral("/refused"), [](const HttpRequest&) {
        // value(2) gives a default-made entry if the list is shorter, where an index would be out
        // of range. The size passed comes to 64 MiB.
        return testsupport::refusalsWithoutEnd(64 * kLargest).value(2).answer;  // the chunked 401
    });
    network::HttpAccess access;

    // This has to come before the trusted requests: the check that the server saw no request
    // covers the whole list.
    const auto untrusted = finishedReply(access, QNetworkRequest(QUrl(server.url(QStringLiteral("/ok")))));
    EXPECT_EQ(untrusted->error(), QNetworkReply::SslHandshakeFailedError);
    EXPECT_TRUE(server.requests.isEmpty());

    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    trusting.addCaCertificate(tls.localCertificate());
    QNetworkRequest ok(QUrl(server.url(QStringLiteral("/ok"))));
    // The trust is set on this one request. The refused request below uses the same HttpAccess and
    // needs its own setting.
    ok.setSslConfiguration(trusting);
    const auto answer = finishedReply(access, ok);
    EXPECT_EQ(answer->error(), QNetworkReply::NoError);
    EXPECT_EQ(answer->readAll(), QByteArray("{}"));
    EXPECT_TRUE(answer->attribute(QNetworkRequest::ConnectionEncryptedAttribute).toBool());

    QNetworkRequest refused(QUrl(server.url(QStringLiteral("/refused"))));
    refused.setSslConfiguration(trusting);
    std::unique_ptr<QNetworkReply> reply(access.get(refused));
    // The first report above 1 MiB aborts the reply, as a client's cap would. The page is far
    // longer, so without this the wait would not end with a cancellation.
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), [&reply](qint64 received, qint64) {
        if (received > kLargest)
            reply->abort();
    });
    ASSERT_TRUE(testsupport::waitUntil([&reply] { return reply->isFinished(); }, 10000));
    EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
    // The head was read before the abort, so the status stays available beside the cancellation
    // error.
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 401);
    // The bound is 16 MiB, not 1 MiB, because bytes already on their way in buffers between the
    // two sides count as sent. It is still well below the 64 MiB asked for.
    EXPECT_LT(server.sent.value(QStringLiteral("/refused")), 16 * kLargest);
}

// A reply with a read buffer takes no more from the connection than it holds until it is read,
// then the rest, whole and in order.
TEST(HttpExchange, TheReadBufferHoldsTheConnectionBack)
{
    constexpr qint64 kBuffer = 64 << 10;
    LoopbackHttpServer server;
    QByteArray whole(qsizetype{8} << 20, '\0');
    // The value goes up by one about every 585 bytes, and by 112 from one 64 KiB block to the next
    // (65536 * 7 / 4096). A block that is lost, doubled or out of place therefore shows in the
    // comparison at the end.
    for (qsizetype i = 0; i < whole.size(); ++i)
        whole[i] = char(i * 7 / 4096);
    server.handle(QStringLiteral("/big"), [&whole](const HttpRequest&) { return HttpResponse::json(whole); });
    network::HttpAccess access;
    std::unique_ptr<QNetworkReply> reply(access.get(QNetworkRequest(QUrl(server.url(QStringLiteral("/big"))))));
    // The size is set before the event loop runs again, so it is in force when the first bytes of
    // the answer come.
    reply->setReadBufferSize(kBuffer);
    ASSERT_TRUE(testsupport::waitUntil([&reply] { return reply->bytesAvailable() >= kBuffer; }));
    // Once the buffer is full, this pause gives a transfer that is not held back time to run past
    // the bound checked next.
    QTest::qWait(200);
    // The bound is twice the buffer, 128 KiB, so the reply may overshoot by part of a read, but
    // not take in the 8 MiB.
    EXPECT_LE(reply->bytesAvailable(), 2 * kBuffer);
    EXPECT_FALSE(reply->isFinished());
    QByteArray read;
    // Each round empties the buffer, which lets the connection go on. Both conditions are needed:
    // a reply can be finished while bytes are still waiting to be read.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            read += reply->readAll();
            return reply->isFinished() && reply->bytesAvailable() == 0;
        },
        20000));
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    // EXPECT_EQ would print both arrays on a failure, 8 MiB each.
    EXPECT_TRUE(read == whole);
}
