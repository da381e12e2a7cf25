// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/OAuthTokens.h"

#include <QJsonDocument>

namespace sharing {

// Reads a token endpoint's JSON reply into tokens and carries them to and from the compact JSON
// that is stored. The two stored-form methods must agree on the same three keys, and the expiry
// travels as UTC ISO text.
OAuthTokens OAuthTokens::fromTokenReply(const QJsonObject& reply, const QDateTime& now, const QString& previousRefresh)
{
    OAuthTokens tokens;
    tokens.access = reply.value(QLatin1String("access_token")).toString();
    if (tokens.access.isEmpty())
        return {};
    tokens.refresh = reply.value(QLatin1String("refresh_token")).toString(previousRefresh);
    // Going through QVariant reads the number 3600 and the text "3600" alike; a missing or
    // unreadable value gives 0 and leaves the expiry invalid.
    const int seconds = reply.value(QLatin1String("expires_in")).toVariant().toInt();
    if (seconds > 0)
        tokens.expiry = now.addSecs(seconds);
    return tokens;
}

QByteArray OAuthTokens::serialized() const
{
    QJsonObject object{{QStringLiteral("access"), access}, {QStringLiteral("refresh"), refresh}};
    if (expiry.isValid())
        object.insert(QStringLiteral("expiry"), expiry.toUTC().toString(Qt::ISODate));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

OAuthTokens OAuthTokens::fromSerialized(const QByteArray& text)
{
    // Text that is not a JSON object gives an empty object here, so each field below reads as
    // empty or invalid.
    const QJsonObject object = QJsonDocument::fromJson(text).object();
    OAuthTokens tokens;
    tokens.access = object.value(QLatin1String("access")).toString();
    tokens.refresh = object.value(QLatin1String("refresh")).toString();
    tokens.expiry = QDateTime::fromString(object.value(QLatin1String("expiry")).toString(), Qt::ISODate);
    return tokens;
}

}  // namespace sharing
