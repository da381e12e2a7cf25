// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/OAuthClient.h"

#include "sharing/ReplyGuard.h"
#include "sharing/TokenRequest.h"

#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

namespace sharing {

namespace {
// Makes each OAuth call one HTTP request and hands its result to the callback as a Reply.
// exchangeCode, refresh and revoke build a form for post(), userInfo sends a GET with the access
// token, and both ways meet in track(), which waits for the end and has replyOf() sort the answer.
// For an address that fails isSafeEndpoint nothing is sent: the callback runs before the call
// returns, with the default Reply (ServerError, status 0).
constexpr int kTransferTimeoutMs = 30000;
constexpr qint64 kLargestReply = 1 << 20;
}  // namespace

OAuthClient::OAuthClient(const OAuthEndpoints& endpoints, QObject* parent) : QObject(parent), _endpoints(endpoints) {}

// `redirectUri` has to equal the one in the sign-in address, and `verifier` has to be the one
// whose challenge was sent there, or the server refuses the code.
void OAuthClient::exchangeCode(const QString& code, const QByteArray& verifier, const QString& redirectUri,
                               Callback done)
{
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("authorization_code"));
    form.addQueryItem(QStringLiteral("code"), code);
    form.addQueryItem(QStringLiteral("redirect_uri"), redirectUri);
    form.addQueryItem(QStringLiteral("client_id"), _endpoints.clientId);
    form.addQueryItem(QStringLiteral("code_verifier"), QString::fromLatin1(verifier));
    post(_endpoints.token, form, true, std::move(done));
}

void OAuthClient::refresh(const QString& refreshToken, Callback done)
{
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
    form.addQueryItem(QStringLiteral("refresh_token"), refreshToken);
    form.addQueryItem(QStringLiteral("client_id"), _endpoints.clientId);
    post(_endpoints.token, form, true, std::move(done));
}

void OAuthClient::revoke(const QString& token, const QString& tokenTypeHint, Callback done)
{
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("token"), token);
    form.addQueryItem(QStringLiteral("token_type_hint"), tokenTypeHint);
    form.addQueryItem(QStringLiteral("client_id"), _endpoints.clientId);
    // No JSON is asked for: a successful revocation may have an empty body.
    post(_endpoints.revocation, form, false, std::move(done));
}

void OAuthClient::userInfo(const QString& accessToken, Callback done)
{
    if (!OAuthEndpoints::isSafeEndpoint(_endpoints.userInfo)) {
        done(Reply{});
        return;
    }
    track(_network.get(TokenRequest::make(_endpoints.userInfo, kTransferTimeoutMs, accessToken.toUtf8())), true,
          std::move(done));
}

void OAuthClient::post(const QUrl& url, const QUrlQuery& form, bool wantsJson, Callback done)
{
    if (!OAuthEndpoints::isSafeEndpoint(url)) {
        done(Reply{});
        return;
    }
    QNetworkRequest request = TokenRequest::make(url, kTransferTimeoutMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("Accept", "application/json");
    track(_network.post(request, form.toString(QUrl::FullyEncoded).toUtf8()), wantsJson, std::move(done));
}

void OAuthClient::track(QNetworkReply* reply, bool wantsJson, Callback done)
{
    ReplyGuard::watch(reply, ReplyGuard::Request::Small, kLargestReply, kTransferTimeoutMs);
    // With this object as context, the callback is not called once the client is gone.
    connect(reply, &QNetworkReply::finished, this, [reply, wantsJson, done = std::move(done)] {
        // The reply is deleted only when control is back in the event loop, so replyOf() can still
        // read it.
        reply->deleteLater();
        done(replyOf(reply, wantsJson));
    });
}

OAuthClient::Reply OAuthClient::replyOf(QNetworkReply* reply, bool wantsJson)
{
    Reply result;
    result.httpStatus = ReplyGuard::statusOf(reply);
    if (result.httpStatus == 0) {
        result.outcome = Outcome::Network;
        return result;
    }
    const QByteArray body = ReplyGuard::bodyOf(reply, kLargestReply);
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // An empty object when the body is not a JSON object. It is filled for refusals too, so the
    // caller can read the error's fields.
    result.json = document.object();
    // An HTML page with status 200 is a ServerError for a token request but Ok for revoke. 204 and
    // 503 are ServerError for both, and 401 is Refused whatever its body.
    if (result.httpStatus == 400 || result.httpStatus == 401)
        result.outcome = Outcome::Refused;
    else if (result.httpStatus != 200 || (wantsJson && !document.isObject()))
        result.outcome = Outcome::ServerError;
    else
        result.outcome = Outcome::Ok;
    return result;
}

}  // namespace sharing
