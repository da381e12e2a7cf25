// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sharing/LoopbackRedirectListener.h"
#include "sharing/OAuthClient.h"
#include "sharing/OAuthTokens.h"
#include "sharing/Pkce.h"

#include <QObject>
#include <QUrl>
#include <QVariantMap>

namespace sharing {

// One OAuth 2.0 sign-in with the authorization code, PKCE (S256) and `state`: start() opens
// the loopback listener and gives the provider's page address with the request; the redirect
// is checked (state, code), the code exchanged for tokens and the account's details asked for.
// finished() comes once, with the sign-in record's status: 200 signed in, 471 the user said
// no, 411 the token server could not be reached, 500 anything else.
class OAuthSignIn : public QObject {
    Q_OBJECT
public:
    static constexpr int kStatusSignedIn = 200;
    static constexpr int kStatusNetworkError = 411;
    static constexpr int kStatusUserCancelled = 471;
    static constexpr int kStatusServerError = 500;

    explicit OAuthSignIn(const OAuthEndpoints& endpoints, QObject* parent = nullptr);

    // The provider's page with the request; empty when the sign-in cannot start (no client
    // id, unsafe addresses, no free port).
    QUrl start();
    // Stops waiting: the listener closes and nothing is reported.
    void cancel();
    QString redirectUri() const { return _listener.redirectUri(); }

signals:
    // `account`: "oauth_uid", "name", "email", "avatar" as far as the provider said them.
    void finished(int status, const sharing::OAuthTokens& tokens, const QVariantMap& account);

private:
    void redirected(const QUrlQuery& query);
    void tokensArrived(const OAuthClient::Reply& reply);
    void finish(int status, const OAuthTokens& tokens = {}, const QVariantMap& account = {});
    static int statusOf(const OAuthClient::Reply& reply);
    static QVariantMap accountOf(const QJsonObject& userInfo);

    OAuthClient _client;
    LoopbackRedirectListener _listener;
    Pkce _pkce;
    QByteArray _state;
    bool _waiting = false;
};

}  // namespace sharing
