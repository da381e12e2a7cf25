// SPDX-License-Identifier: GPL-3.0-or-later
#include "SharingFixture.h"
#include "sharing/ShareAuthorization.h"
#include "sharing/SignInTokens.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

#include <string>

using namespace sharing;
using namespace sharingtest;

namespace {

// Runs ShareAuthorization through sign-in, sign-out, token refresh and failure against a local
// fake provider, and checks what each leaves in the defaults, the keyring and the alerts. A
// sign-in starts with authorButtonClicked, which gives the sheet or the desktop a page URL; the
// test answers it with approve or deny, and follow requests the resulting redirect from the
// sign-in's own listener. Results arrive through the event loop, so the tests poll for them.
// Tokens sit in the shared SignInTokens, which outlives a single test and is emptied by the
// fixture.
class ShareAuthorizationTest : public SharingFixture {
protected:
    void SetUp() override
    {
        // The base goes first so that the fake keyring, defaults, desktop and dialogs are
        // installed before the authorization exists.
        SharingFixture::SetUp();
        _author = std::make_unique<ShareAuthorization>(SignInParameters::youtube(), _provider.endpoints());
        _author->setDelegate(&_delegate);
        _author->setSheet(&_sheet);
        _author->setDisplayRefresher([this] { ++_refreshes; });
    }

    // Signs in through the sheet as a user who approves.
    void signIn()
    {
        // The same button signs out once a sign-in is held, so this helper has to start signed
        // out. An ASSERT leaves just the helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        _author->authorButtonClicked(nullptr);
        ASSERT_TRUE(_sheet.up);
        // 200 is the listener's answer to the redirect, not proof of a sign-in: a denied one gets
        // it too.
        ASSERT_EQ(FakeOAuthProvider::follow(_provider.approve(_sheet.shownPage)), 200);
        QTRY_VERIFY_WITH_TIMEOUT(!_sheet.up, 5000);
    }

    FakeOAuthProvider _provider;
    FakeSheet _sheet;
    RecordingAuthorDelegate _delegate;
    // Declared after the sheet and the delegate it is given pointers to, so it is destroyed before
    // them.
    std::unique_ptr<ShareAuthorization> _author;
    int _refreshes = 0;
};

TEST_F(ShareAuthorizationTest, SignInKeepsTheRecordInTheDefaultsAndTheTokensInTheKeyring)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    EXPECT_TRUE(_author->isAuthorized());
    EXPECT_EQ(_author->getAccessToken(), QStringLiteral("access-1"));
    EXPECT_EQ(_author->getUserID(), QStringLiteral("uid-7"));
    const QVariantMap record = _author->authorInfo();
    EXPECT_EQ(record.value(QStringLiteral("status")).toInt(), 200);
    EXPECT_EQ(record.value(QStringLiteral("social")), QStringLiteral("google"));
    EXPECT_EQ(record.value(QStringLiteral("email")), QStringLiteral("ada@example.org"));
    EXPECT_TRUE(_dialogs.alerts.isEmpty()) << _dialogs.alerts.join(u'\n').toStdString();
    // FakeSheet turns the page off as it loads and on as it closes; the sign-in is reported last,
    // when the window is already usable again.
    EXPECT_EQ(_delegate.calls, QStringList({"enable 0", "enable 1", "youtube 1"}));
    // A lower bound, because the number of redraws during a sign-in is not part of what this test
    // fixes.
    EXPECT_GE(_refreshes, 1);

    ASSERT_TRUE(_keyring.secrets.contains(QStringLiteral("oauth-google")));
    EXPECT_TRUE(_keyring.secrets.value(QStringLiteral("oauth-google")).contains("refresh-1"));
    // The record may be written to the plain defaults file, but neither token may appear in its
    // bytes.
    const QByteArray file = defaultsFileBytes();
    EXPECT_TRUE(file.contains("YoutubeAuthorInfoKey"));
    EXPECT_FALSE(file.contains("access-1"));
    EXPECT_FALSE(file.contains("refresh-1"));

    // A later run reads the tokens back from the keyring.
    SignInTokens::shared() = SignInTokens();
    // The new SignInTokens starts with nothing in memory and the defaults file holds no token, so
    // this value has to come from the keyring.
    EXPECT_EQ(_author->getAccessToken(), QStringLiteral("access-1"));
}

TEST_F(ShareAuthorizationTest, WithoutAKeyringTheTokensLastForTheSession)
{
    // Switched off before the sign-in, so the tokens never reach the keyring and stay in memory;
    // they must not fall back to the defaults file either.
    _keyring.available = false;
    ASSERT_NO_FATAL_FAILURE(signIn());
    EXPECT_TRUE(_author->isAuthorized());
    EXPECT_EQ(_author->getAccessToken(), QStringLiteral("access-1"));
    EXPECT_TRUE(_keyring.secrets.isEmpty());
    EXPECT_FALSE(SignInTokens::shared().isKeptInKeyring(QStringLiteral("google")));
    EXPECT_FALSE(defaultsFileBytes().contains("access-1"));
}

TEST_F(ShareAuthorizationTest, FailedSignInsShowTheirAlertAndStoreNothing)
{
    // The alert is the whole "title | message" text that RecordingDialogs writes down.
    struct Case {
        const char* name;
        const char* alert;
    };
    // One authorization serves the three cases, as a failure leaves it signed out and ready for
    // another click. "server down" has to come last because the provider is not opened again.
    for (const Case& c :
         {Case{"denied", "Authorize Failed | You have cancel to authorize, make sure you have authorized "
                         "before publish your movie"},
          {"wrong state", "Authorize Failed | author server error, please try again!"},
          {"server down", "Authorize Failed | Network cannot be connected, please try again!"}}) {
        SCOPED_TRACE(c.name);
        _dialogs.alerts.clear();
        _author->authorButtonClicked(nullptr);
        ASSERT_TRUE(_sheet.up);
        QString back = _provider.approve(_sheet.shownPage);
        // A state of "abc" becomes "forgedabc", which no longer matches the one sent. With the
        // server closed, the redirect still carries a good code, but the exchange for tokens finds
        // nobody to answer.
        if (QLatin1String(c.name) == QLatin1String("denied"))
            back = _provider.deny(_sheet.shownPage);
        else if (QLatin1String(c.name) == QLatin1String("wrong state"))
            back.replace(QStringLiteral("state="), QStringLiteral("state=forged"));
        else
            _provider.server.close();
        EXPECT_EQ(FakeOAuthProvider::follow(back), 200);
        QTRY_VERIFY_WITH_TIMEOUT(!_sheet.up, 5000);
        EXPECT_EQ(_dialogs.alerts, QStringList{QLatin1String(c.alert)});
        EXPECT_FALSE(_author->isAuthorized());
        EXPECT_TRUE(_keyring.secrets.isEmpty());
    }
}

TEST_F(ShareAuthorizationTest, QuittingTheSheetStopsTheSignIn)
{
    _author->authorButtonClicked(nullptr);
    // Taken while the sheet is up, so that a valid redirect arrives after the sign-in has ended.
    const QString back = _provider.approve(_sheet.shownPage);
    _sheet.closeShareViewWindow();
    EXPECT_FALSE(_author->isSigningIn());
    // 0 means that no answer came: the listener went with the sheet. Closing it is the user's own
    // choice, so no alert follows.
    EXPECT_EQ(FakeOAuthProvider::follow(back), 0);
    EXPECT_FALSE(_author->isAuthorized());
    EXPECT_TRUE(_dialogs.alerts.isEmpty());
}

// Connections to the sign-in's listener that have not finished their request (a browser's
// pre-connection, a half-sent request, one sending a head without end) while the sign-in ends
// or the sheet is closed: the listener goes with the sign-in and closes them. The sanitizer
// build ends the test at a use of the listener after it went.
TEST_F(ShareAuthorizationTest, ConnectionsStillOpenWhenTheSignInEndsAreClosedWithIt)
{
    // "half-sent" lacks the empty line that ends a request head, and "flooding" sends 8005 bytes
    // without a line end, so the listener cannot finish reading either.
    const struct {
        const char* name;
        QByteArray sent;
    } connections[] = {{"idle", {}},
                       {"half-sent", "GET /callback?code=c HTTP/1.1\r\nHost: 127.0.0.1\r\n"},
                       {"flooding", "GET /" + QByteArray(8000, 'a')}};
    for (const bool closeSheet : {false, true}) {
        for (const auto& connection : connections) {
            SCOPED_TRACE(std::string(connection.name) + (closeSheet ? ", sheet closed" : ", signed in"));
            _author->authorButtonClicked(nullptr);
            ASSERT_TRUE(_sheet.up);
            // The listener's port is known just from the redirect address inside the sign-in
            // page's query.
            const QUrl redirect(
                QUrlQuery(_sheet.shownPage).queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
            QTcpSocket open;
            open.connectToHost(QHostAddress::LocalHost, quint16(redirect.port()));
            ASSERT_TRUE(open.waitForConnected(2000));
            open.write(connection.sent);
            // With nothing to write the wait returns false, which is right for the idle
            // connection.
            ASSERT_TRUE(open.waitForBytesWritten(2000) || connection.sent.isEmpty());
            QTest::qWait(100);  // the listener takes the connection and what it sent
            if (closeSheet) {
                _sheet.closeShareViewWindow();
            } else {
                ASSERT_EQ(FakeOAuthProvider::follow(_provider.approve(_sheet.shownPage)), 200);
                QTRY_VERIFY_WITH_TIMEOUT(!_sheet.up, 5000);
            }
            EXPECT_FALSE(_author->isSigningIn());
            // Deferred deletions are delivered by hand, since processing events inside a test can
            // leave them pending and a socket waiting for one would stay open.
            EXPECT_TRUE(testsupport::waitUntil([&open] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return open.state() == QAbstractSocket::UnconnectedState;
            }));
            EXPECT_EQ(_author->isAuthorized(), !closeSheet);
            // Drops the sign-in of this round; otherwise the next click would sign out instead of
            // opening the sheet.
            _author->reAuthor();
        }
    }
}

// The sign-in module may be missing from a broken install, or the web engine unable to start:
// the page says the sign-in failed and why.
TEST_F(ShareAuthorizationTest, WithoutASheetTheSignInFailsWithItsAlert)
{
    // A separate authorization, because the fixture's own already has a sheet and would not need
    // the maker.
    auto author = std::make_unique<ShareAuthorization>(SignInParameters::youtube(), _provider.endpoints());
    author->setSheetMaker([]() -> SignInSheet* { return nullptr; });
    author->authorButtonClicked(nullptr);
    EXPECT_FALSE(author->isSigningIn());
    EXPECT_EQ(_dialogs.alerts, QStringList{QStringLiteral("Authorize Failed | The sign-in page cannot be shown: the "
                                                          "web engine could not start. The editor's log says why.")});
}

// The program deletes the sheet when it quits, before the pages and their sign-ins.
TEST_F(ShareAuthorizationTest, ASheetDeletedWhileItShowsIsNotUsedAgain)
{
    auto sheet = std::make_unique<FakeSheet>();
    auto author = std::make_unique<ShareAuthorization>(SignInParameters::youtube(), _provider.endpoints());
    author->setSheetMaker([&sheet] { return sheet.get(); });
    author->authorButtonClicked(nullptr);
    ASSERT_TRUE(sheet->up);
    // The authorization has registered itself with the sheet, so both know each other when the
    // sheet goes.
    ASSERT_EQ(sheet->delegates.size(), 1);
    sheet.reset();
    // The sanitizer build ends the test at a use of the deleted sheet.
    author->closeAuthorWnd();
    // Destroying the authorization is another moment at which it could reach for the sheet, so it
    // happens inside the test.
    author.reset();
}

TEST_F(ShareAuthorizationTest, AProviderThatRefusesEmbeddedPagesOpensInTheBrowserWhileTheSheetWaits)
{
    OAuthEndpoints endpoints = _provider.endpoints();
    endpoints.openInBrowser = true;
    ShareAuthorization author(SignInParameters::facebook(), endpoints);
    author.setSheet(&_sheet);
    author.authorButtonClicked(nullptr);
    EXPECT_TRUE(_sheet.up);
    EXPECT_TRUE(_sheet.waiting);
    // The waiting page has an empty URL, so the address to approve is read from the desktop and
    // not from the sheet.
    ASSERT_EQ(_desktop.opened.size(), 1);
    EXPECT_EQ(FakeOAuthProvider::follow(_provider.approve(QUrl(_desktop.opened[0]))), 200);
    QTRY_VERIFY_WITH_TIMEOUT(author.isAuthorized(), 5000);
    EXPECT_FALSE(_sheet.up);
    EXPECT_FALSE(_author->isAuthorized());  // a Facebook sign-in is not YouTube's
}

// Without a browser to open the page in, the sheet does not wait for a sign-in that cannot come.
TEST_F(ShareAuthorizationTest, WithoutABrowserTheSignInFailsWithItsAlert)
{
    OAuthEndpoints endpoints = _provider.endpoints();
    endpoints.openInBrowser = true;
    ShareAuthorization author(SignInParameters::facebook(), endpoints);
    author.setSheet(&_sheet);
    author.setDelegate(&_delegate);
    _desktop.noBrowser = true;
    author.authorButtonClicked(nullptr);
    EXPECT_FALSE(_sheet.up);
    EXPECT_FALSE(author.isSigningIn());
    EXPECT_EQ(_dialogs.alerts, QStringList{QStringLiteral("Authorize Failed | The sign-in page could not be opened: "
                                                          "no web browser could be started.")});
    // No "enable 0" comes first, as the sheet never loaded a page; the window is still told to be
    // enabled.
    EXPECT_EQ(_delegate.calls, QStringList{QStringLiteral("enable 1")});
}

TEST_F(ShareAuthorizationTest, SigningOutRevokesTheRefreshToken)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    // A click while signed in starts the sign-out, which completes once the provider has answered
    // the revocation.
    _author->authorButtonClicked(nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!_author->isAuthorized(), 5000);
    // Each entry is the token followed by its type; the refresh token is the one revoked, and one
    // request is enough.
    EXPECT_EQ(_provider.revoked, QStringList{"refresh-1 refresh_token"});
    EXPECT_TRUE(_keyring.secrets.isEmpty());
    EXPECT_TRUE(_author->getAccessToken().isEmpty());
    EXPECT_EQ(_delegate.calls.last(), QStringLiteral("youtube 0"));
    EXPECT_TRUE(_dialogs.alerts.isEmpty());
}

TEST_F(ShareAuthorizationTest, AFailedRevocationKeepsTheSignIn)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    _provider.revokeStatus = 503;
    _author->authorButtonClicked(nullptr);
    // The wait is on the alert because the sign-in itself stays as it was and gives no change to
    // wait for.
    QTRY_COMPARE_WITH_TIMEOUT(_dialogs.alerts.size(), 1, 5000);
    EXPECT_EQ(_dialogs.alerts[0], QStringLiteral("Deauthorize failed | The failure reason unavailable"));
    EXPECT_TRUE(_author->isAuthorized());
    EXPECT_EQ(_author->getAccessToken(), QStringLiteral("access-1"));

    _provider.server.close();
    // Asks for the sign-out directly, without the button; the closed server now gives the network
    // alert instead of the refusal's.
    _author->cancelAuthorize();
    QTRY_COMPARE_WITH_TIMEOUT(_dialogs.alerts.size(), 2, 5000);
    EXPECT_EQ(_dialogs.alerts[1],
              QStringLiteral("Deauthorize failed | Network cannot be connected, please try again!"));
    EXPECT_TRUE(_author->isAuthorized());
}

TEST_F(ShareAuthorizationTest, AnExpiredTokenIsRefreshedOnce)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    OAuthTokens expired = SignInTokens::shared().tokens(QStringLiteral("google"));
    // Five seconds in the past, so the stored access token counts as expired while its refresh
    // token still works.
    expired.expiry = QDateTime::currentDateTimeUtc().addSecs(-5);
    SignInTokens::shared().store(QStringLiteral("google"), expired);
    QString token;
    _author->withFreshAccessToken([&token](const QString& access, bool) { token = access; });
    QTRY_COMPARE_WITH_TIMEOUT(token, QStringLiteral("access-2"), 5000);
    EXPECT_EQ(_author->getAccessToken(), QStringLiteral("access-2"));

    // A refresh the server refuses gives nothing and says so; the caller then signs out. One
    // the server cannot answer says it was not refused.
    bool answered = false;
    bool refused = false;
    const auto refresh = [&] {
        // Reset before each request, or the wait below would pass on the previous answer.
        answered = false;
        _author->refreshAccessToken([&](const QString& access, bool refusal) {
            answered = true;
            token = access;
            refused = refusal;
        });
        ASSERT_TRUE(testsupport::waitUntil([&answered] { return answered; }));
    };
    expired.refresh = QStringLiteral("revoked");
    SignInTokens::shared().store(QStringLiteral("google"), expired);
    refresh();
    EXPECT_TRUE(token.isEmpty());
    EXPECT_TRUE(refused);
    // Both failures give an empty token, so the flag alone tells a caller whether the sign-in is
    // lost or the refresh may be tried later.
    _provider.server.close();
    refresh();
    EXPECT_TRUE(token.isEmpty());
    EXPECT_FALSE(refused);
    // The provider is closed by now, so reAuthor has to drop the sign-in without its help.
    _author->reAuthor();
    EXPECT_FALSE(_author->isAuthorized());
}

TEST_F(ShareAuthorizationTest, RecordsCountOnlyForTheirOwnServiceAndPagesCannotStoreOne)
{
    // A good record of another service is ignored silently: no sign-in and no alert.
    _author->authorizeDidFinishWithRecord({{"status", 200}, {"social", "facebook"}});
    EXPECT_FALSE(_author->isAuthorized());
    EXPECT_TRUE(_dialogs.alerts.isEmpty());
    // The status may be text or a number: "471" gives the cancel alert, a missing status the
    // server error and 478 the network alert.
    _author->authorizeDidFinishWithRecord({{"status", "471"}});
    _author->authorizeDidFinishWithRecord({{"social", "google"}});
    _author->authorizeDidFinishWithRecord({{"status", 478}});
    EXPECT_EQ(_dialogs.alerts.size(), 3);
    EXPECT_TRUE(_dialogs.alerts[0].contains(QStringLiteral("You have cancel")));
    EXPECT_TRUE(_dialogs.alerts[1].contains(QStringLiteral("author server error")));
    EXPECT_TRUE(_dialogs.alerts[2].contains(QStringLiteral("Network cannot")));
    // One refresh for each of the four records, the ignored one included.
    EXPECT_EQ(_refreshes, 4);

    // A page's own "authCallback" is no sign-in.
    _author->authorizeDidFinishWithInfo({{"status", 200}, {"social", "google"}, {"access_token", "forged"}});
    EXPECT_FALSE(_author->isAuthorized());
}

}  // namespace
