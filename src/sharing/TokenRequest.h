// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QUrl>

namespace sharing {

// A request that carries a token (a bearer header, or a code, refresh token or token to
// revoke in its form). Such a request goes only to a safe address (OAuthEndpoints::
// isSafeEndpoint: https, or plain http to this machine) and is never redirected to another
// origin: the reply refuses such a redirect (InsecureRedirectError) before it connects there.
class TokenRequest {
public:
    // The request for `url` with the transfer time-out, the redirect rule and, when `bearer`
    // is not empty, "Authorization: Bearer <bearer>". Check the address with isSafeEndpoint
    // before sending.
    static QNetworkRequest make(const QUrl& url, int transferTimeoutMs, const QByteArray& bearer = {});
};

}  // namespace sharing
