// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

namespace sharing {

// Where a service's OAuth 2.0 sign-in happens, read from the Info.plist settings named by the
// service's prefix ("Youtube", "Facebook"): "<prefix>AuthorUrl" (the provider's sign-in page),
// "<prefix>TokenUrl", "<prefix>CancelAuthorUrl" (token revocation), "<prefix>UserInfoUrl"
// (optional: the account's id and names), "<prefix>ClientId" (the public client id; no secret
// is shipped, PKCE stands in for it), "<prefix>Scope" and "<prefix>AuthorInBrowser" (the
// provider refuses embedded browsers: its page opens in the user's browser).
struct OAuthEndpoints {
    QUrl authorization;
    QUrl token;
    QUrl revocation;
    QUrl userInfo;
    QString clientId;
    QString scope;
    bool openInBrowser = false;

    static OAuthEndpoints fromSettings(const QString& prefix);
    // Tokens only travel over https, or plain http to this machine (127.0.0.1, localhost).
    static bool isSafeEndpoint(const QUrl& url);
    // Sign-in can start: a client id and safe sign-in and token addresses.
    bool isUsable() const;
};

}  // namespace sharing
