// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/core/SystemHelpers.h"

#include "platform/Bundle.h"
#include "platform/SystemPower.h"
#include "platform/UserDefaults.h"

#include <QLocale>
#include <QWindow>

#include <unistd.h>

#include <algorithm>

QString firstPreferredLanguage()
{
    const QStringList languages =
        platform::UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("AppleLanguages")).toStringList();
    // value(0) gives an empty string instead of failing when the system lists no language either.
    return languages.isEmpty() ? QLocale::system().uiLanguages().value(0) : languages.first();
}

namespace {

QVariantMap firstDocumentType()
{
    // Each conversion falls back to an empty value, so a missing key or an empty list ends as an
    // empty map, and both callers below then return an empty string.
    return ValueForKeyInInfoPlist(QStringLiteral("CFBundleDocumentTypes")).toList().value(0).toMap();
}

}  // namespace

QString documentExtensions()
{
    return firstDocumentType().value(QStringLiteral("CFBundleTypeExtensions")).toList().value(0).toString();
}

QString documentTypeName()
{
    return firstDocumentType().value(QStringLiteral("CFBundleTypeName")).toString();
}

QVariant ValueForKeyInInfoPlist(const QString& key)
{
    if (key.isEmpty())
        return {};
    return platform::Bundle::mainBundle().objectForInfoDictionaryKey(key);
}

QVariant ValueForKeyInLocalizedInfoDictionary(const QString& key)
{
    if (key.isEmpty())
        return {};
    return platform::Bundle::mainBundle().objectForLocalizedInfoDictionaryKey(key);
}

int getCPUNumber()
{
    // Counts the processors now online, which can be fewer than those configured.
    const long count = ::sysconf(_SC_NPROCESSORS_ONLN);
    // A negative result means the query failed and becomes -1; zero is raised to 1, so callers
    // that divide work by the count need to handle just -1.
    return count < 0 ? -1 : int(std::max(count, 1L));
}

bool isSystemLaterThan107()
{
    return true;
}

int SendAppleEventToSystemProcess(quint32 eventID)
{
    platform::SystemPower& power = platform::SystemPower::current();
    // The power service's own result is passed on unchanged; an unknown code is answered here,
    // without a request to the service.
    switch (eventID) {
    case SystemEventShutDown: return power.powerOff();
    case SystemEventSleep: return power.suspend();
    default: return SystemEventNotSupported;
    }
}

QPointF locationWindowPointToScreen(const QPointF& point, const QWindow* window)
{
    return window ? window->mapToGlobal(point) : point;
}
