// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace sharing {

// The proof key of an OAuth 2.0 sign-in (RFC 7636): a fresh random verifier that only this
// program knows and its S256 challenge, which the provider's page is given; and the random
// `state` that ties the redirect to the request.
struct Pkce {
    QByteArray verifier;
    QByteArray challenge;

    static Pkce make();
    // BASE64URL(SHA-256(verifier)), without padding.
    static QByteArray challengeFor(const QByteArray& verifier);
    // 32 random bytes from the system's generator, base64url without padding.
    static QByteArray randomToken();
};

}  // namespace sharing
