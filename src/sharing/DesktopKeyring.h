// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sharing/TokenKeyring.h"

namespace sharing {

// The desktop's keyring (the Secret Service, through qtkeychain), under the service name
// "<application name> sign-in". Each call waits for its answer in a local event loop.
class DesktopKeyring : public TokenKeyring {
public:
    bool write(const QString& account, const QByteArray& secret) override;
    std::optional<QByteArray> read(const QString& account) override;
    void remove(const QString& account) override;

private:
    static QString serviceName();
};

}  // namespace sharing
