// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

namespace sharing {

// A signed-in account's tokens, as the token endpoint gives them and the keyring keeps them.
struct OAuthTokens {
    QString access;
    QString refresh;
    // When the access token runs out (invalid: not said).
    QDateTime expiry;

    bool isEmpty() const { return access.isEmpty(); }
    // From a token endpoint's reply ("access_token", "refresh_token", "expires_in" seconds
    // from `now`); a reply without an access token gives empty tokens. A refresh reply may
    // leave out the refresh token: `previousRefresh` stays then.
    static OAuthTokens fromTokenReply(const QJsonObject& reply, const QDateTime& now,
                                      const QString& previousRefresh = {});
    // The keyring's form (compact JSON) and back; text that is not ours gives empty tokens.
    QByteArray serialized() const;
    static OAuthTokens fromSerialized(const QByteArray& text);
};

}  // namespace sharing
