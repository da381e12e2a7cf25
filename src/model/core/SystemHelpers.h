// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Questions about the program's bundle and the system, and requests to the system.

#include <QPointF>
#include <QString>
#include <QVariant>

class QWindow;

// The project file extension: the first extension of the first document type in Info.plist.
QString documentExtensions();
// The name of that document type ("Dravonix Video Project").
QString documentTypeName();
// Info.plist values; an empty key gives an invalid QVariant. The localised form prefers the
// bundle's "InfoPlist.strings".
QVariant ValueForKeyInInfoPlist(const QString& key);
QVariant ValueForKeyInLocalizedInfoDictionary(const QString& key);

// The user's first preferred language: the user default "AppleLanguages", else the system's
// first interface language ("fr-FR", "ja", ...).
QString firstPreferredLanguage();

// The number of processors the system reports; -1 when it cannot tell.
int getCPUNumber();
// Every system this editor runs on has the features the newer code paths need.
bool isSystemLaterThan107();

// Event codes for SendAppleEventToSystemProcess.
constexpr quint32 fourCharCode(const char (&code)[5])
{
    return quint32(quint8(code[0])) << 24 | quint32(quint8(code[1])) << 16 | quint32(quint8(code[2])) << 8
           | quint32(quint8(code[3]));
}
constexpr quint32 SystemEventShutDown = fourCharCode("shut");
constexpr quint32 SystemEventSleep = fourCharCode("slep");
// Error code for an event this system cannot carry out.
constexpr int SystemEventNotSupported = -1;

// Asks the system to shut down or sleep (the installed platform::SystemPower service). 0 when
// the request was accepted, else an error code.
int SendAppleEventToSystemProcess(quint32 eventID);

// A point in a window's coordinates in screen coordinates (unchanged without a window).
QPointF locationWindowPointToScreen(const QPointF& point, const QWindow* window);
