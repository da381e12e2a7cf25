// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sharing/OAuthEndpoints.h"
#include "support/LoopbackHttpServer.h"

#include <QStringList>
#include <QUrl>

namespace sharingtest {

// An OAuth 2.0 provider on 127.0.0.1 that checks what a public client must send: the code
// given for the request, the PKCE verifier that matches its S256 challenge, the same redirect
// address and client id. It issues "access-<n>" / "refresh-1" tokens, answers the account's
// details for a valid bearer token and revokes with `revokeStatus`.
class FakeOAuthProvider {
public:
    FakeOAuthProvider();

    sharing::OAuthEndpoints endpoints() const;
    // The user's answer on the provider's `page`: the address the browser is sent back to.
    QString approve(const QUrl& page);
    QString deny(const QUrl& page);
    // The browser following `url`: its HTTP status (0 when nothing answered).
    static int follow(const QString& url);

    testsupport::LoopbackHttpServer server;
    // The token endpoint's answer instead of the tokens (when set).
    QByteArray tokenReplyOverride;
    int revokeStatus = 200;
    QStringList revoked;
    // What the token endpoint refused, for the failure messages.
    QStringList refusals;
    int issuedAccessTokens = 0;

private:
    testsupport::HttpResponse token(const testsupport::HttpRequest& request);

    QString _code;
    QString _challenge;
    QString _redirect;
    QString _access;
};

}  // namespace sharingtest
