// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/SignInTokens.h"

#include "sharing/TokenKeyring.h"

#include <QLoggingCategory>

namespace sharing {

namespace {
// Keeps each service's OAuth tokens in memory for the session and a serialized copy in the
// keyring, both filed by the "social" value. Reads try the memory first and go to the keyring only
// when it holds nothing, as after a restart.
Q_LOGGING_CATEGORY(lcTokens, "editor.sharing.tokens")
}

SignInTokens& SignInTokens::shared()
{
    static SignInTokens tokens;
    return tokens;
}

QString SignInTokens::account(const QString& social)
{
    return QStringLiteral("oauth-") + social;
}

void SignInTokens::store(const QString& social, const OAuthTokens& tokens)
{
    // Set whatever the keyring write returns, so that without a keyring the sign-in still lasts
    // for the session.
    _session.insert(social, tokens);
    const bool kept = TokenKeyring::current().write(account(social), tokens.serialized());
    _inKeyring.insert(social, kept);
    if (!kept && !_sessionOnlyLogged) {
        qCInfo(lcTokens) << "no keyring: sign-in tokens are kept for this session only";
        _sessionOnlyLogged = true;
    }
}

OAuthTokens SignInTokens::tokens(const QString& social)
{
    auto known = _session.constFind(social);
    if (known != _session.constEnd())
        return *known;
    const std::optional<QByteArray> kept = TokenKeyring::current().read(account(social));
    if (!kept)
        return {};
    OAuthTokens tokens = OAuthTokens::fromSerialized(*kept);
    // An empty result is not remembered, so the next call reads the keyring again.
    if (!tokens.isEmpty())
        _session.insert(social, tokens);
    return tokens;
}

void SignInTokens::forget(const QString& social)
{
    _session.remove(social);
    _inKeyring.remove(social);
    TokenKeyring::current().remove(account(social));
}

}  // namespace sharing
