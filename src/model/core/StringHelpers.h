// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Time and text helpers; safe on any thread.

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// "hh:mm:ss" of whole seconds, each field at least two digits; hours are not limited
// (36000 gives "10:00:00"). Negative values count as 0.
QString timeFormat(qint64 seconds);
// The current local time as "yyyy-MM-dd HH.mm.ss.zzz" (milliseconds last).
QString getCurrentTimeStringWithMillisecond();
// The path in typographic double quotes, as messages name files: “/home/me/Trip.dvproj”.
QString quotedPath(const QString& path);
// "avi;MOV" becomes "*.avi;*.mov": each entry lower-cased behind "*.", empty entries dropped.
QString FileTypeDescription(const QString& list);
// -1, 0 or 1 comparing the two numbers' 64-bit integer values.
int compareNumber(const QVariant& a, const QVariant& b);

// The dictionary's first key in key order; empty for an empty dictionary.
QString firstKey(const QVariantMap& dictionary);
// Compares the two dictionaries' first keys (-1, 0 or 1).
int compareToDictionary(const QVariantMap& a, const QVariantMap& b);
// The first key and its value, each as s:<length>:"<text>"; (empty for an empty dictionary).
QString getPHPFormatSerializeString(const QVariantMap& dictionary);
// a:<count>:{...} of the one-entry dictionaries sorted by their first keys, each written by
// getPHPFormatSerializeString; a:0:{} for none. Lengths count UTF-16 code units.
QString GetPHPFormatSerialize(const QList<QVariantMap>& items);
