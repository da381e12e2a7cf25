// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeOAuthProvider.h"
#include "sharing/OAuthSignIn.h"
#include "sharing/Pkce.h"
#include "sharing/ReplyGuard.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

using namespace sharing;
using sharingtest::FakeOAuthProvider;

// Checks the sign-in from its PKCE pair to the limits of its HTTP client, against servers in the
// same process. In a full run start() gives the page's address, the fake provider turns that into
// a redirect, follow() plays the browser, and `finished` brings a status, the tokens and the
// account. Client and servers share the event loop, so results are waited for by letting events
// run. Other tests call OAuthClient or the redirect listener directly, to reach redirects, endless
// answers and idle connections.
TEST(Pkce, ChallengeIsTheBase64UrlOfTheVerifiersSha256)
{
    // The worked example of RFC 7636, appendix B.
    EXPECT_EQ(Pkce::challengeFor("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
              QByteArray("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
    const Pkce first = Pkce::make();
    const Pkce second = Pkce::make();
    // 32 bytes make 43 characters of Base64url without padding: 256 bits at 6 a character, rounded
    // up. It is also the shortest verifier PKCE permits.
    EXPECT_EQ(first.verifier.size(), 43);
    EXPECT_NE(first.verifier, second.verifier);
    EXPECT_EQ(first.challenge, Pkce::challengeFor(first.verifier));
}

TEST(OAuthSignIn, RequestsACodeWithChallengeAndStateAndReturnsTokensForTheRightVerifier)
{
    FakeOAuthProvider provider;
    OAuthSignIn signIn(provider.endpoints());
    QSignalSpy finished(&signIn, &OAuthSignIn::finished);
    const QUrl page = signIn.start();
    const QUrlQuery query(page);
    EXPECT_EQ(page.path(), QStringLiteral("/authorize"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("response_type")), QStringLiteral("code"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("client_id")), QStringLiteral("editor-test-client"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("code_challenge_method")), QStringLiteral("S256"));
    // A SHA-256 digest has 32 bytes too, hence 43 characters again. A padded or hex challenge
    // would fail here.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("code_challenge")).size(), 43);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("state")).size(), 43);
    EXPECT_TRUE(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded)
                    .startsWith(QStringLiteral("http://127.0.0.1:")));

    EXPECT_EQ(FakeOAuthProvider::follow(provider.approve(page)), 200);
    // The browser has its 200 by now, but the code exchange and the account request may still be
    // under way, so the signal is waited for.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
    EXPECT_EQ(finished[0][0].toInt(), 200);
    const auto tokens = finished[0][1].value<OAuthTokens>();
    EXPECT_EQ(tokens.access, QStringLiteral("access-1"));
    EXPECT_EQ(tokens.refresh, QStringLiteral("refresh-1"));
    EXPECT_TRUE(tokens.expiry.isValid());
    const QVariantMap account = finished[0][2].toMap();
    // The provider sends this as `sub`; the sign-in hands it on under the name `oauth_uid`.
    EXPECT_EQ(account.value(QStringLiteral("oauth_uid")), QStringLiteral("uid-7"));
    EXPECT_EQ(account.value(QStringLiteral("name")), QStringLiteral("Ada Test"));
    EXPECT_TRUE(provider.refusals.isEmpty()) << provider.refusals.join(u',').toStdString();
}

TEST(OAuthSignIn, TheListenerTakesOneRedirectOnly)
{
    FakeOAuthProvider provider;
    OAuthSignIn signIn(provider.endpoints());
    QSignalSpy finished(&signIn, &OAuthSignIn::finished);
    const QUrl page = signIn.start();
    const QString back = provider.approve(page);
    // A stray request on another path leaves the listener waiting.
    EXPECT_EQ(FakeOAuthProvider::follow(
                  signIn.redirectUri().replace(QStringLiteral("/callback"), QStringLiteral("/favicon.ico"))),
              404);
    EXPECT_EQ(FakeOAuthProvider::follow(back), 200);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
    // The same address gets status 0 now, which means no HTTP answer at all: the listener has gone
    // after its one redirect.
    EXPECT_EQ(FakeOAuthProvider::follow(back), 0);
    // Gives a wrong second signal time to arrive before the count is checked again.
    QTest::qWait(50);
    EXPECT_EQ(finished.size(), 1);
}

TEST(OAuthSignIn, FailuresGiveTheirStatus)
{
    struct Case {
        const char* name;
        int status;
    };
    // A refusal by the user gives 471, and a token server that cannot be reached gives 411. A
    // redirect or token answer that came but cannot be used gives 500.
    for (const Case& c : {Case{"denied", 471},
                          {"wrong state", 500},
                          {"no code", 500},
                          {"garbage tokens", 500},
                          {"token server down", 411}}) {
        SCOPED_TRACE(c.name);
        FakeOAuthProvider provider;
        OAuthSignIn signIn(provider.endpoints());
        QSignalSpy finished(&signIn, &OAuthSignIn::finished);
        const QUrl page = signIn.start();
        QString back = provider.approve(page);
        const QString name = QLatin1String(c.name);
        // Each case spoils one step. "state=x" puts a letter before the right state, "nocode="
        // leaves the redirect without a `code` item, and the last two let the redirect through but
        // break the token request.
        if (name == QLatin1String("denied"))
            back = provider.deny(page);
        else if (name == QLatin1String("wrong state"))
            back.replace(QStringLiteral("state="), QStringLiteral("state=x"));
        else if (name == QLatin1String("no code"))
            back.replace(QStringLiteral("code="), QStringLiteral("nocode="));
        else if (name == QLatin1String("garbage tokens"))
            provider.tokenReplyOverride = "<html>not json";
        else
            provider.server.close();
        // The client's own listener answers here, not the provider, so the browser sees 200 even
        // with the provider's server closed. The failure shows only in `finished`.
        EXPECT_EQ(FakeOAuthProvider::follow(back), 200);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
        EXPECT_EQ(finished[0][0].toInt(), c.status);
        EXPECT_TRUE(finished[0][1].value<OAuthTokens>().isEmpty());
    }
}

TEST(OAuthSignIn, DoesNotStartWithoutClientIdOrOverPlainHttpToAnotherMachine)
{
    FakeOAuthProvider provider;
    // Each copy differs from working endpoints in one field, so that field alone explains the
    // empty address start() returns.
    OAuthEndpoints noClient = provider.endpoints();
    noClient.clientId.clear();
    EXPECT_TRUE(OAuthSignIn(noClient).start().isEmpty());
    OAuthEndpoints remote = provider.endpoints();
    remote.token = QUrl(QStringLiteral("http://example.org/token"));
    EXPECT_TRUE(OAuthSignIn(remote).start().isEmpty());
    EXPECT_TRUE(OAuthEndpoints::isSafeEndpoint(QUrl(QStringLiteral("https://example.org/token"))));
    EXPECT_FALSE(OAuthEndpoints::isSafeEndpoint(QUrl(QStringLiteral("file:///etc/passwd"))));
}

TEST(OAuthClient, NoGrantOrTokenFollowsARedirectToAnotherOrigin)
{
    FakeOAuthProvider provider;
    testsupport::LoopbackHttpServer elsewhere;
    for (const char* path : {"/token", "/revoke", "/userinfo"}) {
        provider.server.handle(QLatin1String(path), [&elsewhere](const testsupport::HttpRequest& request) {
            // A 307 keeps method and body, so a client that followed it would post its code or
            // refresh token to the other server. The different port makes that another origin.
            return testsupport::HttpResponse::redirect(elsewhere.url(request.path), 307);
        });
    }
    OAuthClient client(provider.endpoints());
    struct Case {
        const char* name;
        std::function<void(OAuthClient&, OAuthClient::Callback)> send;
    };
    const Case cases[] = {
        {"code exchange",
         [](OAuthClient& c, OAuthClient::Callback done) {
             // Made-up values will do, since the handlers above redirect without looking at the
             // form.
             c.exchangeCode(QStringLiteral("code-1"), "verifier", QStringLiteral("http://127.0.0.1:1/callback"),
                            std::move(done));
         }},
        {"refresh",
         [](OAuthClient& c, OAuthClient::Callback done) { c.refresh(QStringLiteral("refresh-1"), std::move(done)); }},
        {"revocation",
         [](OAuthClient& c, OAuthClient::Callback done) {
             c.revoke(QStringLiteral("refresh-1"), QStringLiteral("refresh_token"), std::move(done));
         }},
        {"account details",
         [](OAuthClient& c, OAuthClient::Callback done) { c.userInfo(QStringLiteral("access-1"), std::move(done)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<OAuthClient::Reply> reply;
        c.send(client, [&reply](const OAuthClient::Reply& answer) { reply = answer; });
        ASSERT_TRUE(testsupport::waitUntil([&reply] { return reply.has_value(); }));
        EXPECT_NE(reply->outcome, OAuthClient::Outcome::Ok);
        // This list grows over all four cases, so it must still be empty after the last one.
        EXPECT_TRUE(elsewhere.requests.isEmpty());
    }
}

// A token answer without end (an error page's too) is cut off at about the largest answer, one
// that trickles at the time-out's span, one that drags on at the longest time: each ends as a
// server that could not be reached.
TEST(OAuthClient, AnAnswerWithoutEndOrThatTricklesOrDragsOnIsCutOff)
{
    constexpr qint64 kLargestReply = 1 << 20;
    testsupport::HttpResponse endless = testsupport::HttpResponse::json(QByteArray(qsizetype{64} << 10, ' '));
    // 64 MiB in pieces of 64 KiB, far more than the 16 MiB allowed at the end of the test, so a
    // client that reads on is noticed.
    endless.repeatUpTo = 64 * kLargestReply;
    testsupport::HttpResponse errorPage = endless;
    errorPage.status = 500;
    testsupport::HttpResponse trickle = testsupport::HttpResponse::json(" ");
    // One byte every 20 ms would take hours to reach 1 MiB. The line is never quiet for long, so a
    // time-out that waits for silence would not end it.
    trickle.repeatUpTo = 1 << 20;
    trickle.everyMs = 20;
    // 32 KiB each 50 ms, well inside the largest answer, done in 1.4 s.
    testsupport::HttpResponse dragging = testsupport::HttpResponse::json(QByteArray(qsizetype{32} << 10, ' '));
    // 28 pieces of 32 KiB are 896 KiB, below the 1 MiB limit, so the size cannot be what ends this
    // answer; the 700 ms must.
    dragging.repeatUpTo = 28 * dragging.body.size();
    dragging.everyMs = 50;
    const struct {
        const char* name;
        testsupport::HttpResponse answer;
        int spanMs;
        int longestMs;
    } cases[] = {
        {"a body without end", endless, 0, 0},
        {"an error page without end", errorPage, 0, 0},
        {"a trickle", trickle, 400, 0},
        {"slower than the longest time", dragging, 400, 700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeOAuthProvider provider;
        provider.server.handle(QStringLiteral("/token"), [&c](const testsupport::HttpRequest&) { return c.answer; });
        ReplyGuard::setTimesForTests(c.spanMs, c.longestMs);
        OAuthClient client(provider.endpoints());
        std::optional<OAuthClient::Reply> reply;
        QElapsedTimer clock;
        clock.start();
        client.refresh(QStringLiteral("refresh-1"), [&reply](const OAuthClient::Reply& answer) { reply = answer; });
        const bool answered = testsupport::waitUntil([&reply] { return reply.has_value(); }, 10000);
        // The times are set through a static method and outlast this test. They are put back
        // before the ASSERT, which could otherwise leave with the short ones still set.
        ReplyGuard::setTimesForTests(0, 0);
        ASSERT_TRUE(answered);
        EXPECT_EQ(reply->outcome, OAuthClient::Outcome::Network);
        // Less than the 1400 ms the dragging answer needs in full, so passing means it was cut
        // off.
        EXPECT_LT(clock.elapsed(), 1300);
        // What went into the socket's buffers with it aside, the answer was not taken to its end.
        EXPECT_LT(provider.server.sent.value(QStringLiteral("/token")), 16 * kLargestReply);
    }
}

TEST(LoopbackRedirectListener, IdleConnectionsAreCappedAndClosedAndTheRedirectStillArrives)
{
    LoopbackRedirectListener listener;
    // Long enough that the cap, not the time-out, should close the first connections, and well
    // within the 10 s waited at the end.
    listener.setIdleTimeoutMs(3000);
    QSignalSpy redirected(&listener, &LoopbackRedirectListener::redirected);
    ASSERT_TRUE(listener.listen());
    const QUrl redirect(listener.redirectUri());
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    const auto open = [&idle] {
        // Counted from the client's side, where a close is noticed only once events are handled.
        // That is why the checks poll this count.
        return std::count_if(idle.begin(), idle.end(),
                             [](const auto& socket) { return socket->state() == QAbstractSocket::ConnectedState; });
    };
    // One after the other, each taken by the listener before the next comes.
    for (int i = 0; i < 200; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QHostAddress::LocalHost, quint16(redirect.port()));
        ASSERT_TRUE(idle.back()->waitForConnected(2000)) << i;
        // The system completes a connection before the listener accepts it, so waitForConnected()
        // alone proves little. The listener shares this thread and takes the connection only when
        // events run.
        QCoreApplication::processEvents();
    }
    // All but the newest few were let go again at once.
    EXPECT_TRUE(testsupport::waitUntil([&] { return open() <= LoopbackRedirectListener::kMaxConnections; })) << open();
    // The cap must not empty the list: some of the connections stay open.
    EXPECT_GT(open(), 0);
    // The browser's redirect gets through all the same.
    EXPECT_EQ(FakeOAuthProvider::follow(listener.redirectUri() + QStringLiteral("?code=c&state=s")), 200);
    EXPECT_EQ(redirected.size(), 1);
    // The idle ones are closed after the time-out.
    EXPECT_TRUE(testsupport::waitUntil([&] { return open() == 0; }, 10000));
}
