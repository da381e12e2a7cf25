// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/OAuthSignIn.h"

#include <QDateTime>
#include <QLoggingCategory>

namespace sharing {

namespace {
// Runs a sign-in by authorization code with PKCE. start() opens the listener and returns the
// provider's page for the caller to show; redirected() checks what comes back and exchanges the
// code, tokensArrived() may add the account's details, and finish() reports the end. _waiting is
// true from start() until finish() or cancel(); while it is false, redirects and results are
// dropped. _pkce and _state are made anew by each start().
Q_LOGGING_CATEGORY(lcSignIn, "editor.sharing.signin")
}

OAuthSignIn::OAuthSignIn(const OAuthEndpoints& endpoints, QObject* parent) : QObject(parent), _client(endpoints)
{
    connect(&_listener, &LoopbackRedirectListener::redirected, this, &OAuthSignIn::redirected);
}

// An empty address means that the sign-in did not begin; finished is not emitted then.
QUrl OAuthSignIn::start()
{
    const OAuthEndpoints& endpoints = _client.endpoints();
    if (!endpoints.isUsable()) {
        qCWarning(lcSignIn) << "sign-in is not set up: a client id and https sign-in and token addresses are needed";
        return {};
    }
    if (!_listener.listen()) {
        qCWarning(lcSignIn) << "sign-in: no port on 127.0.0.1 to listen on";
        return {};
    }
    _pkce = Pkce::make();
    _state = Pkce::randomToken();
    _waiting = true;
    QUrl page = endpoints.authorization;
    // Starts from the query the configured address already has, so its parameters are kept.
    QUrlQuery query(page);
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("client_id"), endpoints.clientId);
    // Holds the port, so listen() must have succeeded before.
    query.addQueryItem(QStringLiteral("redirect_uri"), _listener.redirectUri());
    if (!endpoints.scope.isEmpty())
        query.addQueryItem(QStringLiteral("scope"), endpoints.scope);
    query.addQueryItem(QStringLiteral("state"), QString::fromLatin1(_state));
    // Only the challenge goes out here; the verifier is kept for the code exchange.
    query.addQueryItem(QStringLiteral("code_challenge"), QString::fromLatin1(_pkce.challenge));
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    page.setQuery(query);
    return page;
}

// Emits nothing. A request already under way goes on, but its result stops at finish().
void OAuthSignIn::cancel()
{
    _waiting = false;
    _listener.close();
}

void OAuthSignIn::redirected(const QUrlQuery& query)
{
    if (!_waiting)
        return;
    const QString error = query.queryItemValue(QStringLiteral("error"));
    // Fully decoded, "4%2Fab" becomes "4/ab", the code as it was issued.
    const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    // Checked before the error and the code, so that neither is acted on when it comes from a
    // redirect this sign-in did not ask for. The listener has closed by now, so the attempt ends
    // here.
    if (query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded).toLatin1() != _state) {
        qCWarning(lcSignIn) << "sign-in: the redirect's state is not ours";
        finish(kStatusServerError);
    } else if (error == QLatin1String("access_denied")) {
        finish(kStatusUserCancelled);
    } else if (!error.isEmpty() || code.isEmpty()) {
        qCWarning(lcSignIn) << "sign-in: the provider gave no code:" << error.left(100);
        finish(kStatusServerError);
    } else {
        _client.exchangeCode(code, _pkce.verifier, _listener.redirectUri(),
                             [this](const OAuthClient::Reply& reply) { tokensArrived(reply); });
    }
}

void OAuthSignIn::tokensArrived(const OAuthClient::Reply& reply)
{
    const OAuthTokens tokens = OAuthTokens::fromTokenReply(reply.json, QDateTime::currentDateTimeUtc());
    if (reply.outcome != OAuthClient::Outcome::Ok || tokens.isEmpty()) {
        // An Ok answer without tokens counts as a server error, and so does a refused code; only a
        // missing HTTP answer becomes kStatusNetworkError.
        finish(reply.outcome == OAuthClient::Outcome::Ok ? kStatusServerError : statusOf(reply));
        return;
    }
    if (_client.endpoints().userInfo.isEmpty()) {
        finish(kStatusSignedIn, tokens);
        return;
    }
    // The tokens are already valid, so failing to get the details does not undo the sign-in. They
    // are captured by copy, as this function has returned by then.
    _client.userInfo(tokens.access, [this, tokens](const OAuthClient::Reply& info) {
        if (info.outcome != OAuthClient::Outcome::Ok)
            qCInfo(lcSignIn) << "sign-in: no account details, HTTP" << info.httpStatus;
        finish(kStatusSignedIn, tokens, accountOf(info.json));
    });
}

void OAuthSignIn::finish(int status, const OAuthTokens& tokens, const QVariantMap& account)
{
    if (!_waiting)
        return;
    // Cleared before the signal, so that a receiver may call start() again at once.
    _waiting = false;
    _listener.close();
    emit finished(status, tokens, account);
}

int OAuthSignIn::statusOf(const OAuthClient::Reply& reply)
{
    return reply.outcome == OAuthClient::Outcome::Network ? kStatusNetworkError : kStatusServerError;
}

QVariantMap OAuthSignIn::accountOf(const QJsonObject& userInfo)
{
    QVariantMap account;
    const QJsonValue id = userInfo.contains(QLatin1String("sub")) ? userInfo.value(QLatin1String("sub"))
                                                                  : userInfo.value(QLatin1String("id"));
    // Some services send the id as a number: 12345 becomes "12345". toString() alone would give an
    // empty string for it.
    const QString uid = id.isDouble() ? QString::number(qint64(id.toDouble())) : id.toString();
    if (!uid.isEmpty())
        account.insert(QStringLiteral("oauth_uid"), uid);
    // Pairs of the service's key and ours: "picture" is stored as "avatar". A value that is
    // missing or not a string reads as empty and is left out.
    for (const auto& [from, to] : {std::pair{"name", "name"}, {"email", "email"}, {"picture", "avatar"}}) {
        const QString value = userInfo.value(QLatin1String(from)).toString();
        if (!value.isEmpty())
            account.insert(QLatin1String(to), value);
    }
    return account;
}

}  // namespace sharing
