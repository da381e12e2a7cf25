// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sharing/OAuthTokens.h"

#include <QHash>
#include <QString>

namespace sharing {

// The tokens of each service's signed-in account ("google", "facebook"): kept in the
// installed keyring and in memory for this run. Without a keyring they live for the session
// only (logged once). Nothing here writes a token anywhere else.
class SignInTokens {
public:
    static SignInTokens& shared();

    void store(const QString& social, const OAuthTokens& tokens);
    // The account's tokens (from memory, else from the keyring); empty when none are kept.
    OAuthTokens tokens(const QString& social);
    void forget(const QString& social);
    // Whether the last store reached the keyring.
    bool isKeptInKeyring(const QString& social) const { return _inKeyring.value(social); }

private:
    static QString account(const QString& social);

    QHash<QString, OAuthTokens> _session;
    QHash<QString, bool> _inKeyring;
    bool _sessionOnlyLogged = false;
};

}  // namespace sharing
