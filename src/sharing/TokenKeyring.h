// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace sharing {

// Where the sign-in tokens are kept between runs: the desktop's keyring by default
// (DesktopKeyring); tests install a fake. A keyring that cannot be reached refuses writes, and
// the tokens then live for the session only (SignInTokens).
class TokenKeyring {
public:
    virtual ~TokenKeyring() = default;

    // Keeps `secret` for `account`; false when there is no keyring to keep it in.
    virtual bool write(const QString& account, const QByteArray& secret) = 0;
    // The secret kept for `account`; none when nothing is kept or there is no keyring.
    virtual std::optional<QByteArray> read(const QString& account) = 0;
    virtual void remove(const QString& account) = 0;

    // The installed keyring, or the desktop's.
    static TokenKeyring& current();
    // Installs `keyring` (not owned); nullptr goes back to the desktop's.
    static void install(TokenKeyring* keyring);
};

}  // namespace sharing
