// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeOAuthProvider.h"

#include "sharing/Pkce.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

namespace sharingtest {

using testsupport::HttpRequest;
using testsupport::HttpResponse;

// Plays both the provider and the user's browser in a sign-in over loopback HTTP. approve() notes
// the challenge, redirect address and new code for a page, token() checks the client's exchange
// against them, and /userinfo then asks for the access token issued last. approve() must therefore
// come before the exchange, and only the latest approval counts. The handlers hold `this`, so the
// object must stay in place while its server runs.
FakeOAuthProvider::FakeOAuthProvider()
{
    server.handle(QStringLiteral("/token"), [this](const HttpRequest& request) { return token(request); });
    server.handle(QStringLiteral("/revoke"), [this](const HttpRequest& request) {
        // Noted before the status is chosen, so a revocation that is answered with a failure is
        // listed too. An entry reads like "refresh-1 refresh_token".
        revoked << request.form().queryItemValue(QStringLiteral("token")) + QLatin1Char(' ')
                       + request.form().queryItemValue(QStringLiteral("token_type_hint"));
        return HttpResponse::json(revokeStatus == 200 ? QByteArray() : QByteArray("{\"error\":\"unavailable\"}"),
                                  revokeStatus);
    });
    server.handle(QStringLiteral("/userinfo"), [this](const HttpRequest& request) {
        if (request.header("Authorization") != "Bearer " + _access.toUtf8())
            return HttpResponse::json("{\"error\":\"invalid_token\"}", 401);
        return HttpResponse::json(R"({"sub":"uid-7","name":"Ada Test","email":"ada@example.org"})");
    });
}

sharing::OAuthEndpoints FakeOAuthProvider::endpoints() const
{
    sharing::OAuthEndpoints endpoints;
    // The constructor sets no handler for this path: approve() and deny() read the page's address
    // instead of fetching it.
    endpoints.authorization = QUrl(server.url(QStringLiteral("/authorize")));
    endpoints.token = QUrl(server.url(QStringLiteral("/token")));
    endpoints.revocation = QUrl(server.url(QStringLiteral("/revoke")));
    endpoints.userInfo = QUrl(server.url(QStringLiteral("/userinfo")));
    endpoints.clientId = QStringLiteral("editor-test-client");
    endpoints.scope = QStringLiteral("upload");
    return endpoints;
}

QString FakeOAuthProvider::approve(const QUrl& page)
{
    const QUrlQuery query(page);
    _challenge = query.queryItemValue(QStringLiteral("code_challenge"));
    _redirect = query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded);
    _code = QStringLiteral("code+/%1").arg(issuedAccessTokens + 1);  // needs escaping on the way
    QUrl back(_redirect);
    QUrlQuery answer;
    // QUrlQuery leaves a plus sign as it is, and a receiver may read that as a space. Escaped
    // first, "code+/1" travels as "code%2B%2F1" and comes out whole.
    answer.addQueryItem(QStringLiteral("code"), QString::fromLatin1(QUrl::toPercentEncoding(_code)));
    answer.addQueryItem(QStringLiteral("state"), query.queryItemValue(QStringLiteral("state")));
    back.setQuery(answer);
    return back.toString(QUrl::FullyEncoded);
}

QString FakeOAuthProvider::deny(const QUrl& page)
{
    const QUrlQuery query(page);
    QUrl back(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
    QUrlQuery answer;
    answer.addQueryItem(QStringLiteral("error"), QStringLiteral("access_denied"));
    answer.addQueryItem(QStringLiteral("state"), query.queryItemValue(QStringLiteral("state")));
    back.setQuery(answer);
    return back.toString(QUrl::FullyEncoded);
}

int FakeOAuthProvider::follow(const QString& url)
{
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(url)));
    // The server asked may live in this same thread, so a blocking wait would keep it from
    // answering. The loop lets both sides work.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    reply->deleteLater();
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

HttpResponse FakeOAuthProvider::token(const HttpRequest& request)
{
    // Sent before any check, so the code is not used up, no token is counted and nothing is added
    // to `refusals`.
    if (!tokenReplyOverride.isEmpty())
        return HttpResponse::json(tokenReplyOverride);
    const QUrlQuery form = request.form();
    auto value = [&form](const char* name) { return form.queryItemValue(QLatin1String(name), QUrl::FullyDecoded); };
    const QString grant = value("grant_type");
    QString refused;
    if (value("client_id") != endpoints().clientId)
        refused = QStringLiteral("client");
    else if (grant == QLatin1String("authorization_code")) {
        if (value("code") != _code)
            refused = QStringLiteral("code");
        else if (QString::fromLatin1(sharing::Pkce::challengeFor(value("code_verifier").toLatin1())) != _challenge)
            refused = QStringLiteral("verifier");
        else if (value("redirect_uri") != _redirect)
            refused = QStringLiteral("redirect");
        // Cleared after a failed check too, so a second try with the same code is refused as
        // "code". A wrong client id is caught earlier and leaves the code usable.
        _code.clear();  // a code is good once
    } else if (grant != QLatin1String("refresh_token") || value("refresh_token") != QLatin1String("refresh-1")) {
        refused = QStringLiteral("grant");
    }
    if (!refused.isEmpty()) {
        // The client gets the same invalid_grant whichever check failed. Only this list tells the
        // reasons apart.
        refusals << refused;
        return HttpResponse::json("{\"error\":\"invalid_grant\"}", 400);
    }
    // Counts up first, so the first token is "access-1". A refresh replaces `_access`, after which
    // /userinfo answers the older token with 401.
    _access = QStringLiteral("access-%1").arg(++issuedAccessTokens);
    return HttpResponse::json(
        QStringLiteral(R"({"access_token":"%1","refresh_token":"refresh-1","expires_in":3600,"token_type":"Bearer"})")
            .arg(_access)
            .toUtf8());
}

}  // namespace sharingtest
