#include "toolkit/ColorWithHexString.h"

QColor colorWithHexString(const QString& text)
{
    QString digits = text.trimmed().toUpper();
    if (digits.size() <= 5)
        return Qt::transparent;
    if (digits.startsWith(QLatin1String("0X")))
        digits.remove(0, 2);
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    if (digits.size() != 6)
        return Qt::transparent;
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        bool isHex = false;
        rgb[i] = digits.mid(2 * i, 2).toInt(&isHex, 16);
        if (!isHex)
            return Qt::transparent;
    }
    return QColor(rgb[0], rgb[1], rgb[2]);
}
