// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/OutputFileName.h"

// Trims and judges names for exported files; the two steps are independent, so a name that cut has
// shortened can still be refused by isValid.
QString OutputFileName::invalidCharacters()
{
    return QStringLiteral("\\/:*?\"<>|");
}

QString OutputFileName::cut(const QString& text)
{
    QString result = text;
    // Measured again after each chop, because one character can take several bytes: 67 three-byte
    // characters make 201 bytes, and dropping one leaves 198.
    while (result.toUtf8().size() > maxBytes) {
        qsizetype drop = 1;
        if (result.size() >= 2 && result.at(result.size() - 1).isLowSurrogate()
            && result.at(result.size() - 2).isHighSurrogate())
            drop = 2;  // a character outside the basic plane is one pair
        result.chop(drop);
    }
    return result;
}

bool OutputFileName::isValid(const QString& text)
{
    if (text == QLatin1String(".") || text == QLatin1String(".."))
        return false;
    const QString invalid = invalidCharacters();
    for (const QChar c : text) {
        if (c.isNull() || invalid.contains(c))
            return false;
    }
    return true;
}
