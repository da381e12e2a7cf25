// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeKeyring.h"

namespace sharingtest {

// Keeps secrets in a hash by account. While `available` is false writes are refused and reads find
// nothing, but stored secrets stay.
bool FakeKeyring::write(const QString& account, const QByteArray& secret)
{
    if (!available)
        return false;
    secrets.insert(account, secret);
    return true;
}

std::optional<QByteArray> FakeKeyring::read(const QString& account)
{
    if (!available || !secrets.contains(account))
        return std::nullopt;
    return secrets.value(account);
}

}  // namespace sharingtest
