// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/Pkce.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace sharing {

namespace {
// Makes the sign-in's random texts and the verifier's hash; both are encoded with this URL
// alphabet and no padding, so they fit into a query unescaped.
constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
}

Pkce Pkce::make()
{
    Pkce pkce;
    pkce.verifier = randomToken();
    pkce.challenge = challengeFor(pkce.verifier);
    return pkce;
}

QByteArray Pkce::challengeFor(const QByteArray& verifier)
{
    return QCryptographicHash::hash(verifier, QCryptographicHash::Sha256).toBase64(kBase64Url);
}

QByteArray Pkce::randomToken()
{
    // 32 bytes are exactly eight quint32, so the generator fills the whole buffer; the text is 43
    // characters long.
    QByteArray bytes(32, '\0');
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(bytes.data()),
                                         reinterpret_cast<quint32*>(bytes.data() + bytes.size()));
    return bytes.toBase64(kBase64Url);
}

}  // namespace sharing
