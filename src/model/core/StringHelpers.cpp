// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/core/StringHelpers.h"

#include <QDateTime>
#include <QDir>

#include <algorithm>

namespace {

// Pads values below ten: 7 gives "07", while 123 stays "123". A negative value would come out as
// "0-5", so callers pass zero or more.
QString twoDigits(qint64 value)
{
    return value < 10 ? QStringLiteral("0%1").arg(value) : QString::number(value);
}

QString serializedString(const QString& text)
{
    // Both texts go into one arg() call, which substitutes in a single pass; a "%1" inside the
    // text is therefore kept as it is. "ab" gives s:2:"ab";
    return QStringLiteral("s:%1:\"%2\";").arg(QString::number(text.size()), text);
}

// The integer part of a number, as a number object's 64-bit value reads it.
qint64 integerValue(const QVariant& number)
{
    const int type = number.typeId();
    // The cast cuts toward zero, whereas QVariant's own toLongLong() would round a floating value:
    // 2.7 has to give 2, not 3.
    if (type == QMetaType::Double || type == QMetaType::Float)
        return qint64(number.toDouble());
    return number.toLongLong();
}

int sign(qint64 value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

}  // namespace

QString quotedPath(const QString& path)
{
    return QStringLiteral("\u201c%1\u201d").arg(QDir::toNativeSeparators(path));
}

QString timeFormat(qint64 seconds)
{
    // Clamped before the division, since the remainders of a negative number would be negative
    // too. 3725 gives 1, 2 and 5, hence "01:02:05".
    seconds = std::max<qint64>(seconds, 0);
    return QStringLiteral("%1:%2:%3")
        .arg(twoDigits(seconds / 3600), twoDigits(seconds % 3600 / 60), twoDigits(seconds % 60));
}

QString getCurrentTimeStringWithMillisecond()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss.zzz"));
}

QString FileTypeDescription(const QString& list)
{
    QStringList patterns;
    for (const QString& entry : list.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        patterns.append(QStringLiteral("*.") + entry.toLower());
    return patterns.join(QLatin1Char(';'));
}

int compareNumber(const QVariant& a, const QVariant& b)
{
    // Fractions are gone before the comparison, so 2.9 and 2 count as equal.
    const qint64 left = integerValue(a);
    const qint64 right = integerValue(b);
    return left < right ? -1 : (left > right ? 1 : 0);
}

QString firstKey(const QVariantMap& dictionary)
{
    // QMap::firstKey() must not be called on an empty map, hence the check.
    return dictionary.isEmpty() ? QString() : dictionary.firstKey();
}

int compareToDictionary(const QVariantMap& a, const QVariantMap& b)
{
    // An empty dictionary compares by an empty key and so sorts before those with a non-empty one.
    return sign(firstKey(a).compare(firstKey(b)));
}

QString getPHPFormatSerializeString(const QVariantMap& dictionary)
{
    if (dictionary.isEmpty())
        return {};
    const QString& key = dictionary.firstKey();
    return serializedString(key) + serializedString(dictionary.first().toString());
}

QString GetPHPFormatSerialize(const QList<QVariantMap>& items)
{
    QList<QVariantMap> sorted = items;
    // The sort works on a copy and is stable: dictionaries with equal first keys keep the order
    // the caller gave.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QVariantMap& a, const QVariantMap& b) { return compareToDictionary(a, b) < 0; });
    // The count is that of the list, so each dictionary must hold an entry for it to match the
    // text. {"b": 1} and {"a": 2} give a:2:{s:1:"a";s:1:"2";s:1:"b";s:1:"1";}
    QString text = QStringLiteral("a:%1:{").arg(sorted.size());
    for (const QVariantMap& item : sorted)
        text += getPHPFormatSerializeString(item);
    return text + QLatin1Char('}');
}
