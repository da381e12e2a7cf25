// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/OAuthEndpoints.h"

#include "platform/Bundle.h"

#include <QHostAddress>

namespace sharing {

namespace {

// Reads a service's OAuth settings from the bundle, each under prefix plus name, and judges which
// addresses may be used. fromSettings rejects nothing; isUsable and isSafeEndpoint decide
// afterwards.
QVariant setting(const QString& prefix, const char* name)
{
    return platform::Bundle::mainBundle().objectForInfoDictionaryKey(prefix + QLatin1String(name));
}

QUrl settingUrl(const QString& prefix, const char* name)
{
    // Strict parsing makes a malformed address invalid instead of repairing it, and isSafeEndpoint
    // then refuses it.
    return QUrl(setting(prefix, name).toString().trimmed(), QUrl::StrictMode);
}

}  // namespace

OAuthEndpoints OAuthEndpoints::fromSettings(const QString& prefix)
{
    OAuthEndpoints endpoints;
    endpoints.authorization = settingUrl(prefix, "AuthorUrl");
    endpoints.token = settingUrl(prefix, "TokenUrl");
    endpoints.revocation = settingUrl(prefix, "CancelAuthorUrl");
    endpoints.userInfo = settingUrl(prefix, "UserInfoUrl");
    endpoints.clientId = setting(prefix, "ClientId").toString().trimmed();
    endpoints.scope = setting(prefix, "Scope").toString().trimmed();
    const QVariant inBrowser = setting(prefix, "AuthorInBrowser");
    endpoints.openInBrowser = inBrowser.toBool() || inBrowser.toString() == QLatin1String("1");
    return endpoints;
}

bool OAuthEndpoints::isSafeEndpoint(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    return url.host() == QLatin1String("localhost") || QHostAddress(url.host()).isLoopback();
}

// The other two addresses do not matter here; OAuthClient checks them when they are used.
bool OAuthEndpoints::isUsable() const
{
    return !clientId.isEmpty() && isSafeEndpoint(authorization) && isSafeEndpoint(token);
}

}  // namespace sharing
