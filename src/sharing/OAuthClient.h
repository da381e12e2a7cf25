// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "network/HttpAccess.h"
#include "sharing/OAuthEndpoints.h"

#include <QJsonObject>
#include <QObject>

#include <functional>

class QNetworkReply;
class QUrlQuery;

namespace sharing {

// The requests of an OAuth 2.0 client without a secret: the code exchange with its PKCE
// verifier, a token refresh, revocation (RFC 7009) and the account's details. Forms are built
// with QUrlQuery; each request goes only to a safe address and follows no redirect to another
// origin (TokenRequest); each answer reaches its callback on this object's thread.
class OAuthClient : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Ok,
        // The server could not be reached (no HTTP answer).
        Network,
        // The server answered 400 or 401 (a refused grant or token).
        Refused,
        // Any other answer, or one that is not the JSON object asked for.
        ServerError,
    };
    struct Reply {
        Outcome outcome = Outcome::ServerError;
        int httpStatus = 0;
        QJsonObject json;
    };
    using Callback = std::function<void(const Reply&)>;

    explicit OAuthClient(const OAuthEndpoints& endpoints, QObject* parent = nullptr);

    void exchangeCode(const QString& code, const QByteArray& verifier, const QString& redirectUri, Callback done);
    void refresh(const QString& refreshToken, Callback done);
    // Ok when the server answered 200 (whatever the body).
    void revoke(const QString& token, const QString& tokenTypeHint, Callback done);
    void userInfo(const QString& accessToken, Callback done);

    const OAuthEndpoints& endpoints() const { return _endpoints; }

private:
    void post(const QUrl& url, const QUrlQuery& form, bool wantsJson, Callback done);
    void track(QNetworkReply* reply, bool wantsJson, Callback done);
    static Reply replyOf(QNetworkReply* reply, bool wantsJson);

    OAuthEndpoints _endpoints;
    network::HttpAccess _network;
};

}  // namespace sharing
