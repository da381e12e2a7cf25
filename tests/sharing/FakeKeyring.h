// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sharing/TokenKeyring.h"

#include <QHash>

namespace sharingtest {

// A keyring in memory; `available` false plays a desktop without one (every write refused).
class FakeKeyring : public sharing::TokenKeyring {
public:
    QHash<QString, QByteArray> secrets;
    bool available = true;

    bool write(const QString& account, const QByteArray& secret) override;
    std::optional<QByteArray> read(const QString& account) override;
    void remove(const QString& account) override { secrets.remove(account); }
};

}  // namespace sharingtest
